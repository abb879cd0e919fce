// SPDX-License-Identifier: GPL-3.0-or-later
// The page tests' check for cut texts also sees a control that its parent clips: a button wider
// than the place it was put in shows only part of itself, whatever its own size says.
#include <QPushButton>
#include <QScrollArea>

#include "ui/PageTest.h"

namespace kavrim::ui::test {
namespace {

TEST(CutOffTexts, SeesAControlClippedByItsParentUnlessItCanBeScrolledTo) {
    struct Case {
        const char* name;
        bool inScrollArea;
        Qt::ScrollBarPolicy sideways;
        bool cut;
    };
    const Case cases[] = {
        {"clipped by a plain parent", false, Qt::ScrollBarAsNeeded, true},
        {"scrolled to sideways", true, Qt::ScrollBarAsNeeded, false},
        {"in a scroll area that cannot scroll sideways", true, Qt::ScrollBarAlwaysOff, true},
    };
    for (const Case& c : cases) {
        QWidget root;
        root.resize(200, 100);
        auto* content = new QWidget;
        content->resize(300, 40);
        auto* button = new QPushButton(QStringLiteral("Записать"), content);
        button->setObjectName(QStringLiteral("1042"));
        button->setGeometry(180, 5, button->sizeHint().width(), button->sizeHint().height());
        if (c.inScrollArea) {
            auto* scroll = new QScrollArea(&root);
            scroll->setGeometry(0, 0, 200, 100);
            scroll->setHorizontalScrollBarPolicy(c.sideways);
            scroll->setWidget(content);
        } else {
            content->setParent(&root);
        }
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        const std::vector<QString> expected =
            c.cut ? std::vector<QString>{QStringLiteral("1042: Записать")} : std::vector<QString>{};
        EXPECT_EQ(CutOffTexts(root), expected) << c.name;
    }
}

}  // namespace
}  // namespace kavrim::ui::test
