// File names with the Windows delimiters, and file existence on Windows.
#include "System.SysUtils.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

using System::String;
using namespace System::SysUtils;

// The split comes after the last backslash or colon, whichever is later, and that character stays
// with the directory: "C:Brivex.exe" gives "C:" and "Brivex.exe".
TEST(FilePath, SplitsAtTheLastBackslashOrColon)
{
    const struct {
        const char16_t* Path;
        const char16_t* Directory;
        const char16_t* Name;
    } cases[] = {
        {u"C:\\App\\Redist\\Brivex.exe", u"C:\\App\\Redist\\", u"Brivex.exe"},
        {u"C:Brivex.exe", u"C:", u"Brivex.exe"},
        {u"\\\\server\\share\\Brivex.exe", u"\\\\server\\share\\", u"Brivex.exe"},
        {u"Brivex.exe", u"", u"Brivex.exe"},
        {u"C:\\App\\", u"C:\\App\\", u""},
        // A forward slash does not separate.
        {u"C:/App/Brivex.exe", u"C:", u"/App/Brivex.exe"},
        {u"Redist/Brivex.exe", u"", u"Redist/Brivex.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.Path));
        EXPECT_EQ(ExtractFilePath(c.Path), c.Directory);
        EXPECT_EQ(ExtractFileName(c.Path), c.Name);
    }
}

TEST(FileExists, OnlyForAFile)
{
    const TestSupport::TTempDir folder;
    const std::filesystem::path& dir = folder.Path();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is looked for.
    std::ofstream(dir / "Brivex.exe").put('x');
    std::ofstream(dir / u"Hülfe.exe").put('x');
    const String base = dir.u16string() + u"\\";
    // Unlike the splitting above, the existence check accepts a forward slash. The explicit length
    // 15 (10 for "Brivex.exe", 1 for the NUL, 4 for ".txt") keeps what follows the NUL; cut off
    // there, the path would name the existing file and the case would prove nothing.
    const struct {
        const char* Name;
        String Path;
        bool Exists;
    } cases[] = {
        {"file", base + u"Brivex.exe", true},
        {"file with a non-ASCII name", base + u"Hülfe.exe", true},
        {"forward slashes", dir.u16string() + u"/Brivex.exe", true},
        {"missing", base + u"Missing.exe", false},
        {"directory", dir.u16string(), false},
        {"empty path", u"", false},
        {"NUL inside", base + String(u"Brivex.exe\0.txt", 15), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.Path), c.Exists) << c.Name;
}
