/*
 * Composes paths as text, and asks the file system only whether a viewer stands beside the
 * program.
 */
#include "ProgramFiles.hpp"

#include "System.SysUtils.hpp"

#include <QDir>
#include <QFileInfo>

namespace Varnel::ProgramFiles {

QString DefaultHelpFile(const QString& programFile)
{
    const QFileInfo program(programFile);
    // completeBaseName drops the last suffix only: /opt/my.app.exe gives /opt/help/my.app.varnel.
    return program.dir().filePath(QStringLiteral("help/") + program.completeBaseName() + QStringLiteral(".varnel"));
}

QString HelpFileFrom(const QString& file, const QString& programFolder)
{
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    // cleanPath folds the dots: ../doc/a.varnel from /opt/bin becomes /opt/doc/a.varnel.
    return QDir::cleanPath(QDir(programFolder).filePath(file));
}

QString DefaultViewerProgram(const QString& programFolder, const QString& installedViewer)
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("Brivex.exe"));
    return System::SysUtils::FileExists(beside.toStdU16String()) ? beside : installedViewer;
}

}  // namespace Varnel::ProgramFiles
