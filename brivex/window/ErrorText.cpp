/*
 * Picks the message by the exception's dynamic type: the viewer's own errors and the help file's
 * have their pattern translated and then filled in, and others show what() as it is.
 */
#include "ErrorText.hpp"

#include "Message.hpp"
#include "Varnel.HelpFile.hpp"

#include <QCoreApplication>

namespace Brivex {

QString ErrorText(const std::exception& error)
{
    if (const auto* said = dynamic_cast<const EMessageError*>(&error))
        return QString::fromStdString(
            FilledIn(QCoreApplication::translate(said->Message().Context, said->Message().Pattern).toStdString(),
                     said->Message().Arguments));
    const auto* help = dynamic_cast<const Varnel::HelpFile::EHelpFileError*>(&error);
    // A help file error without a pattern has nothing to translate.
    if (!help || !help->Pattern())
        return QString::fromUtf8(error.what());
    const QString pattern = QCoreApplication::translate("Varnel::HelpFile", help->Pattern());
    QStringList arguments;
    for (const std::string& argument : help->Arguments())
        arguments.append(QString::fromUtf8(argument));
    // In one pass, so that a "%2" inside a path stays as it is.
    switch (arguments.size()) {
    case 1:
        return pattern.arg(arguments[0]);
    case 2:
        return pattern.arg(arguments[0], arguments[1]);
    case 3:
        return pattern.arg(arguments[0], arguments[1], arguments[2]);
    // No arguments, or more than three, fall back to the untranslated message rather than show a
    // pattern with its places unfilled.
    default:
        return QString::fromUtf8(error.what());
    }
}

}  // namespace Brivex
