// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

#include "core/history/Certificate.h"

class QPagedPaintDevice;
class QTextDocument;

namespace kavrim::ui {

// The calibration certificate as a printed document: A4, Russian, every text wrapped inside its
// cell (a long serial or name breaks where it must, nothing is cut), the pages numbered.

// The document laid out for a page body of `width` x `height` device pixels of `device` (for
// the fonts' metrics); the body is what is left of the page under the margins and the footer.
std::unique_ptr<QTextDocument> CertificateTextDocument(const Certificate& certificate,
                                                       QPagedPaintDevice& device);

// Draws the certificate onto a PDF writer or a printer whose page is already chosen; the number
// of pages drawn, 0 when the device cannot be painted on.
int PaintCertificate(const Certificate& certificate, QPagedPaintDevice& device);

// Writes the certificate as an A4 PDF file with its fonts embedded (a temporary file renamed
// into place, so a failed write leaves no half file). False when it cannot be written.
bool WriteCertificatePdf(const Certificate& certificate, const QString& path);

// "certificate-SERIAL-YYYYMMDD.pdf" of the certificate's detector and day; characters that a
// file name cannot hold are replaced by "_".
QString CertificateFileName(const Certificate& certificate);

}  // namespace kavrim::ui
