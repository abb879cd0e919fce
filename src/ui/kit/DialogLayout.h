// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QPointer>
#include <QRect>
#include <functional>
#include <utility>
#include <vector>

namespace kavrim::ui {

// How a control follows a change of its dialog's size, as shares of the change in percent: its
// top-left corner moves by (moveX, moveY) and its size grows by (sizeX, sizeY). A list beside
// another may take two thirds of the new width and its neighbour the last third.
struct Resize {
    int moveX = 0;
    int moveY = 0;
    int sizeX = 0;
    int sizeY = 0;
};

inline constexpr Resize kStay{};                      // keeps its place from the top left
inline constexpr Resize kFollowRight{100, 0, 0, 0};   // keeps its place from the right
inline constexpr Resize kFollowBottom{0, 100, 0, 0};  // keeps its place from the bottom
inline constexpr Resize kFollowBottomRight{100, 100, 0, 0};
inline constexpr Resize kWiden{0, 0, 100, 0};  // takes the new width
inline constexpr Resize kWidenAtBottom{0, 100, 100, 0};
inline constexpr Resize kFill{0, 0, 100, 100};  // takes all the new room

// The layout of a dialog built from a control table: every control has its place at the
// dialog's starting size (from dialog units) and follows a change of size by its Resize rule.
// The smallest size is the one at which no growing control becomes smaller than the minimum size
// set on it (else half its starting size for a list, a quarter for anything else), no two
// controls beside each other come closer than a few pixels and none leaves the dialog.
class DialogLayout final : public QLayout {
    Q_OBJECT

  public:
    // Installs itself on `dialog`, whose starting size is `baseSize`.
    DialogLayout(QWidget* dialog, QSize baseSize);

    // `place` is the control's geometry at the starting size.
    void Add(QWidget* control, const QRect& place, Resize resize);
    void SetBaseSize(QSize size);
    QSize BaseSize() const { return base_; }
    // Where a control goes in a dialog of `size`.
    QRect PlaceAt(QSize size, const QRect& place, Resize resize) const;
    // Where the control goes by its rule in a dialog of `size` (its geometry, unless an
    // arrangement moved it); an invalid rectangle for a control the layout does not place.
    QRect RulePlace(const QWidget* control, QSize size) const;
    // The controls with their places at the starting size, in the order they were added.
    std::vector<std::pair<QWidget*, QRect>> Places() const;
    // Gives a control of the layout another place at the starting size.
    void SetPlace(const QWidget* control, const QRect& place);
    // Run after every placing, with the dialog's rectangle: a dialog that puts some of its
    // controls by rules of its own moves them there.
    void SetArrangement(std::function<void(const QRect&)> arrange);

    // The dialog's layout of this kind; null when it has none.
    static DialogLayout* Of(const QWidget* dialog);

    // QLayout: the controls are placed directly, visible or not, so the layout holds no items.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return 0; }
    QSize sizeHint() const override { return base_; }
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

  private:
    struct Entry {
        QPointer<QWidget> control;
        QRect place;
        Resize resize;
    };

    QSize base_;
    std::vector<Entry> entries_;
    std::function<void(const QRect&)> arrange_;
};

}  // namespace kavrim::ui
