/*
 * Builds the window's actions and their tool tips. Keys merges our keys with the platform's, and
 * MakeAction sets text and keys before it asks TipWithKey for the tip, which is read off the
 * action at that moment; a later change of text or keys does not reach it.
 */
#include "WindowActions.hpp"

namespace Brivex {

QList<QKeySequence> Keys(std::initializer_list<QKeySequence> ours, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys(ours);
    // Ours stay in front, so the tip names our first key and the platform's only where ours is
    // empty.
    if (standard != QKeySequence::UnknownKey)
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            if (!keys.contains(key))
                keys.append(key);
    return keys;
}

QString TipWithKey(const QAction& action)
{
    QString text = action.text();
    // "&&" is an ampersand shown; a single one marks the mnemonic.
    text.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), "&");
    // Only the single ellipsis character is cut; three typed dots would stay.
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    const QList<QKeySequence> keys = action.shortcuts();
    return keys.isEmpty() ? text : text + " (" + keys.front().toString(QKeySequence::NativeText) + ")";
}

QAction* MakeAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, parent);
    action->setShortcuts(keys);
    action->setToolTip(TipWithKey(*action));
    return action;
}

QAction* MakeAction(QObject* parent, TActionIcon icon, const QString& text, const QList<QKeySequence>& keys)
{
    QAction* action = MakeAction(parent, text, keys);
    action->setIcon(ActionIcon(icon));
    return action;
}

}  // namespace Brivex
