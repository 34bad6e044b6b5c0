/*
 * Checks the order, duplicates, lookup and deletion of a sorted string list. Lists are built with
 * sorting on before the first Add, and copied out by index into a vector, so that one comparison
 * covers both content and order.
 */
#include "System.Classes.hpp"
#include "System.SysUtils.hpp"

#include <gtest/gtest.h>

#include <vector>

using System::String;
using System::Classes::TStringList;

namespace {
TStringList SortedList(std::initializer_list<const char16_t*> items)
{
    TStringList list;
    list.SetSorted(true);
    for (const char16_t* s : items)
        list.Add(s);
    return list;
}
std::vector<String> Items(const TStringList& list)
{
    std::vector<String> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}
}  // namespace

// The C locale of CI must not fall back to a collation that keeps cases apart.
TEST(StringList, IgnoresCaseButNotAccentsAndKeepsTheFirstForm)
{
    // Eight go in and six come out: "a.varnel" and "ä.varnel" arrive after their capital forms and
    // are dropped.
    const TStringList list = SortedList(
        {u"b.varnel", u"A.varnel", u"a.varnel", u"Ä.varnel", u"ä.varnel", u"f", u"é", u"e"});
    EXPECT_EQ(Items(list), (std::vector<String>{u"A.varnel", u"Ä.varnel", u"b.varnel", u"e", u"é", u"f"}));
    EXPECT_EQ(list.IndexOf(u"a.VARNEL"), 0);
    EXPECT_EQ(list.IndexOf(u"ä.VARNEL"), 1);
    EXPECT_EQ(list.IndexOf(u"c"), -1);
}

TEST(StringList, DeleteKeepsOrderAndRefusesBadIndex)
{
    TStringList list = SortedList({u"c", u"a", u"b"});
    // Two items are left, so index 2, valid before, is now one past the end.
    list.Delete(1);
    EXPECT_EQ(Items(list), (std::vector<String>{u"a", u"c"}));
    EXPECT_THROW(list.Delete(2), System::SysUtils::Exception);
}
