// The page's zoom: Ctrl+plus, Ctrl+minus and Ctrl+0, in steps of a tenth of the
// normal text size. The level is the user's: a new window starts at the level
// last chosen in any.
#pragma once

#include <QFont>
#include <QObject>

class QTextEdit;

namespace Brivex {

class TPageZoom : public QObject {
    Q_OBJECT

public:
    // Applies the user's saved level to `page`, and takes over its Ctrl+wheel.
    explicit TPageZoom(QTextEdit& page);

    // The page's font at the normal size, to which the level applies.
    void SetNormalFont(const QFont& font);

    void In() { Set(FLevel + 1); }
    void Out() { Set(FLevel - 1); }
    void Reset() { Set(0); }
    // Steps from the normal size, MinLevel to MaxLevel.
    int Level() const { return FLevel; }
    // The size against the normal one, in per cent.
    int Percent() const { return 100 + FLevel * 10; }

    static constexpr int MinLevel = -5;  // half the normal size
    static constexpr int MaxLevel = 15;  // two and a half times

signals:
    void LevelChanged(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set(int level);
    void Apply();

    QTextEdit& FPage;
    QFont FNormalFont;
    double FNormalSize = 0;
    bool FInPixels = false;
    int FLevel = 0;
};

}  // namespace Brivex
