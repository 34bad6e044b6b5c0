#include "WindowModule.hpp"

#include "BoundedText.hpp"
#include "DocumentationSet.hpp"
#include "ErrorText.hpp"
#include "InstanceSocket.hpp"
#include "LoggingRules.hpp"
#include "Message.hpp"
#include "StandardError.hpp"
#include "Translations.hpp"
#include "ViewerInstance.hpp"
#include "WireFormat.hpp"

#include "Desktop.Connection.hpp"
#include "Desktop.WindowSystem.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

using namespace Brivex;

// Qt reads options such as -platform or -style from the arguments it is given;
// ours are a help file and a request, so it gets the program name alone.
struct TApplicationArguments {
    explicit TApplicationArguments(const char* programPath) : FProgram(programPath) {}
    int Count = 1;
    std::string FProgram;
    char* Values[2] = {FProgram.data(), nullptr};
};

}  // namespace

extern "C" int BrivexRunInstance(const char* programPath, int listeningSocket, int presence, const char* closesRecord,
                                 const char* requestFrame, std::size_t requestFrameSize)
try {
    PassOverLoggingRulesThatAreNotFiles(programPath);
    TApplicationArguments arguments(programPath);
    // The display the start named for this instance, in Pellbrook's pixels.
    Desktop::WindowSystem::PreferWindowSystemThatPlaces();
    QApplication application(arguments.Count, arguments.Values);
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(programPath)).fileName());
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTranslations(QLocale(), TranslationsBeside(QString::fromLocal8Bit(programPath)));
    // Every line the instance writes, the toolkit's own and those of the
    // rooms' logging categories ("varnel.brivex.*"; debug output when
    // QT_LOGGING_RULES asks for it), goes this one way, which never waits for
    // a reader of standard error.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        WriteErrorLine(QCoreApplication::applicationName().toStdString(), message.toStdString());
    });

    TViewerInstance* instance = nullptr;
    TViewerInstance viewer([&] {
        instance->StopListening();
        QApplication::quit();
    });
    instance = &viewer;
    try {
        viewer.RememberCloses(RecordedCloses(closesRecord));
        viewer.Listen(listeningSocket);
        std::size_t consumed = 0;
        const auto fields = DecodeFrame(TFrameKind::Request, std::string_view(requestFrame, requestFrameSize),
                                        consumed);
        if (!fields)
            throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "The request is cut off"));
        viewer.SharePresence(presence);
        const TReply first = viewer.Handle(RequestFromFields(*fields), false, StartOrderOf(::getpid()));
        if (!first.Succeeded)
            ReportError(QString::fromStdString(first.Message), true);
        if (!viewer.HasWindows()) {
            viewer.StopListening();
            return first.Succeeded ? 0 : 1;
        }
    } catch (const std::exception& e) {
        ReportError(ErrorText(e), true);
        viewer.StopListening();
        return 1;
    }
    return QApplication::exec();
} catch (...) {
    // The program has a C++ run-time of its own: nothing thrown here may reach it.
    WriteErrorLine(programPath, "the viewer ended on an unexpected error");
    return 1;
}

extern "C" void BrivexShowError(const char* programPath, const char* message)
try {
    if (!Desktop::Connection::Unreachable(Desktop::WindowSystem::DisplayOfThisProcess()).empty())
        return;  // nobody to show it to; the message is on standard error already
    PassOverLoggingRulesThatAreNotFiles(programPath);
    TApplicationArguments arguments(programPath);
    QApplication application(arguments.Count, arguments.Values);
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(programPath)).fileName());
    InstallTranslations(QLocale(), TranslationsBeside(QString::fromLocal8Bit(programPath)));
    ShowErrorBox(QString::fromUtf8(message), true);
} catch (...) {
    // The message is on standard error already.
}

extern "C" bool BrivexTranslate(const char* programPath, const char* context, const char* pattern, char* translated,
                                std::size_t size)
try {
    // A start has no application object to install translations on, nor
    // needs one for a line or two.
    QTranslator translator;
    if (size == 0 ||
        !translator.load(QLocale(), "brivex", "_", TranslationsBeside(QString::fromLocal8Bit(programPath))))
        return false;
    const std::string text = translator.translate(context, pattern).toStdString();
    if (text.empty())
        return false;
    const std::string said = BoundedText(text, size - 1);
    std::memcpy(translated, said.c_str(), said.size() + 1);
    return true;
} catch (...) {
    return false;  // said in English
}

extern "C" bool BrivexDisplayUnreachable(char* message, std::size_t size)
try {
    const std::string why = Desktop::Connection::Unreachable(Desktop::WindowSystem::DisplayOfThisProcess());
    if (why.empty() || size == 0)
        return !why.empty();
    const std::string said = BoundedText(why, size - 1);
    std::memcpy(message, said.c_str(), said.size() + 1);
    return true;
} catch (...) {
    return false;  // out of memory: the toolkit's own check follows
}

extern "C" int BrivexDocumentationSet(const char* programPath, char operation, const char* helpFile)
try {
    TApplicationArguments arguments(programPath);
    // The settings and the translations; no display is needed.
    QCoreApplication application(arguments.Count, arguments.Values);
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(programPath)).fileName());
    InstallTranslations(QLocale(), TranslationsBeside(QString::fromLocal8Bit(programPath)));
    const auto say = [&](const QString& line) { WriteErrorLine(programPath, line.toStdString()); };
    if (operation == 'l') {
        QByteArray listed;
        for (const QString& file : DocumentationSet())
            listed += QFile::encodeName(file) + "\n";
        return std::fwrite(listed.constData(), 1, std::size_t(listed.size()), stdout) == std::size_t(listed.size()) &&
                       std::fflush(stdout) == 0
                   ? 0
                   : 1;
    }
    const QString file = QFile::decodeName(helpFile);
    const TSetChange done = operation == 'a' ? AddToDocumentationSet(file) : RemoveFromDocumentationSet(file);
    switch (done) {
    case TSetChange::Done:
        return 0;
    case TSetChange::AlreadySo:
        // What was asked for holds; a person may still want to know.
        say(operation == 'a' ? QCoreApplication::translate("Brivex::DocumentationSet",
                                                           "The help file \"%1\" is in the documentation set already")
                                   .arg(file)
                             : QCoreApplication::translate("Brivex::DocumentationSet",
                                                           "The help file \"%1\" is not in the documentation set")
                                   .arg(file));
        return 0;
    case TSetChange::Full:
        say(QCoreApplication::translate("Brivex::DocumentationSet",
                                        "The documentation set holds %1 help files, as many as it can: \"%2\" was "
                                        "not added")
                .arg(MaxSetFiles)
                .arg(file));
        return 1;
    case TSetChange::Unusable:
        say(QCoreApplication::translate("Brivex::DocumentationSet",
                                        "Unable to add \"%1\" to the documentation set: it is not a help file that "
                                        "can be read")
                .arg(file));
        return 1;
    }
    return 1;
} catch (...) {
    WriteErrorLine(programPath, "the documentation set could not be changed");
    return 1;
}
