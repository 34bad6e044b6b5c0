// File names with the POSIX delimiter.
#include "System.SysUtils.hpp"

#include <gtest/gtest.h>

using namespace System::SysUtils;

// The delimiter stays with the path, so path and name joined give the input again; without a
// delimiter the path is empty.
TEST(FilePath, SplitsAtTheLastDelimiter)
{
    EXPECT_EQ(ExtractFilePath(u"/opt/app/Pellbrook"), u"/opt/app/");
    EXPECT_EQ(ExtractFileName(u"/opt/app/Brivex.exe"), u"Brivex.exe");
    EXPECT_EQ(ExtractFileName(u"Brivex.exe"), u"Brivex.exe");
    EXPECT_EQ(ExtractFilePath(u"Brivex.exe"), u"");
    EXPECT_EQ(ExtractFileName(u"/opt/app/"), u"");
}
