// The page's zoom: Ctrl+plus, Ctrl+minus and Ctrl+0, in steps of a tenth of the
// normal text size. The level is the user's: a new window starts at the level
// last chosen in any.
#pragma once

#include <QObject>

class QTextEdit;

namespace Brivex {

class TPageZoom : public QObject {
public:
    // Applies the user's saved level to `page`, and takes over its Ctrl+wheel.
    explicit TPageZoom(QTextEdit& page);

    void In() { Set(FLevel + 1); }
    void Out() { Set(FLevel - 1); }
    void Reset() { Set(0); }
    // Steps from the normal size, MinLevel to MaxLevel.
    int Level() const { return FLevel; }

    static constexpr int MinLevel = -5;  // half the normal size
    static constexpr int MaxLevel = 15;  // two and a half times

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set(int level);
    void Apply();

    QTextEdit& FPage;
    double FNormalSize;
    bool FInPixels;
    int FLevel = 0;
};

}  // namespace Brivex
