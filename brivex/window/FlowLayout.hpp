// Items laid out left to right, going on in another line where the width
// runs out, as words are: a row of controls that keeps each whole however
// narrow its widget, growing taller instead of squeezing them.
#pragma once

#include <QLayout>
#include <QList>

namespace Brivex {

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr) : QLayout(parent) {}
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override { FItems.append(item); }
    int count() const override { return int(FItems.size()); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    // As narrow as its widest item.
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& area) override;

private:
    // Lays the items out in `area` (or only measures them), and returns the height taken.
    int Arrange(const QRect& area, bool place) const;

    QList<QLayoutItem*> FItems;
};

}  // namespace Brivex
