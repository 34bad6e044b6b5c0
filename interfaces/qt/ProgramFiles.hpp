// Where a program's help file and viewer program are unless it says
// otherwise: both beside the program, the viewer also where its package
// installs it.
#pragma once

#include <QString>

namespace Varnel::ProgramFiles {

// help/NAME.varnel in the program's folder, NAME being the program file's name
// without its extension, as varnel_add_help_file makes it by default.
QString DefaultHelpFile(const QString& programFile);
// `file` taken from the program's folder when it is relative; as it stands
// otherwise, and empty when empty.
QString HelpFileFrom(const QString& file, const QString& programFolder);
// Brivex.exe in the program's folder when there is one, as the bridge counts
// files; the installed viewer otherwise, so that its path is what a missing
// viewer's message names.
QString DefaultViewerProgram(const QString& programFolder, const QString& installedViewer);

}  // namespace Varnel::ProgramFiles
