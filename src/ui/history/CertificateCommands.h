// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/history/Certificate.h"

class QWidget;

namespace kavrim::ui {

class Interaction;

// The certificate's commands, asking through the program's interaction service.

// "certificate-SERIAL-YYYYMMDD.pdf" offered in the save dialog, written as PDF; a file that
// cannot be written is reported. True when a file was written.
bool SaveCertificate(Interaction& interaction, QWidget* parent, const Certificate& certificate);

// The system's print dialog, then the certificate printed on the printer chosen there. True
// when it was printed.
bool PrintCertificate(Interaction& interaction, QWidget* parent, const Certificate& certificate);

}  // namespace kavrim::ui
