// The manifest reader: what each version accepts, what it says about a
// manifest it cannot use, and what a viewer needs of it to show a file.
#include "Varnel.Manifest.hpp"

#include <gtest/gtest.h>

namespace Varnel::Manifest {
namespace {

// Without a "version" key a manifest counts as version 1. The "contents" and "index" here are not
// lists, which version 2 refuses.
TEST(Manifest, ReadsVersionOneAsItAlwaysWas)
{
    // Keys a version-1 reader never knew stay ignored, even when they look like
    // version-2 data gone wrong.
    const TManifest m = Parse(R"({"title": "T", "start": "a.html", "contexts": {"-5": "b.html#x", "7": "a.html?b.html"},
                                  "contents": 3, "index": {"x": 1}, "extra": true})");
    EXPECT_EQ(m.Version, 1);
    EXPECT_EQ(m.Title, "T");
    EXPECT_EQ(m.Start, "a.html");
    // Keys turn into signed numbers, so -5 is a valid context. Addresses are kept whole, with
    // their "#" and "?" parts still in them; SplitAddress takes those apart. Comparing the whole
    // map also shows that nothing else was bound.
    EXPECT_EQ(m.Contexts, (std::map<std::int32_t, std::string>{{-5, "b.html#x"}, {7, "a.html?b.html"}}));
    EXPECT_TRUE(m.Contents.empty());
    EXPECT_TRUE(m.Index.empty());
}

TEST(Manifest, ReadsTheContentsTreeAndTheKeywordIndex)
{
    const TManifest m = Parse(R"({"version": 2, "title": "T", "start": "a.html",
        "contents": [{"title": "Part", "children": [{"title": "A", "page": "a.html"}, {"title": "B", "page": "b.html#x"}]}],
        "index": [{"keyword": "k", "pages": ["a.html", "b.html"]}, {"keyword": "s", "sub": [{"keyword": "t", "pages": ["b.html"]}]}]})");
    EXPECT_EQ(m.Version, 2);
    // The sizes are asserted, not just expected, since the lines after them index into the lists
    // and must not run when an element is missing.
    ASSERT_EQ(m.Contents.size(), 1u);
    EXPECT_EQ(m.Contents[0].Title, "Part");
    // An entry that merely groups others has no "page", and its address is then the empty string.
    EXPECT_EQ(m.Contents[0].Address, "");
    ASSERT_EQ(m.Contents[0].Children.size(), 2u);
    EXPECT_EQ(m.Contents[0].Children[1].Address, "b.html#x");
    ASSERT_EQ(m.Index.size(), 2u);
    EXPECT_EQ(m.Index[0].Addresses, (std::vector<std::string>{"a.html", "b.html"}));
    ASSERT_EQ(m.Index[1].SubKeywords.size(), 1u);
    EXPECT_EQ(m.Index[1].SubKeywords[0].Keyword, "t");
}

TEST(Manifest, ReadsTheLanguageFromVersionThree)
{
    // The same key counts from version 3 on and is ignored before, so the version 2 manifest reads
    // without a refusal and leaves the language empty.
    EXPECT_EQ(Parse(R"({"version": 3, "title": "T", "start": "a.html", "language": "de-CH"})").Language, "de-CH");
    EXPECT_EQ(Parse(R"({"version": 2, "title": "T", "start": "a.html", "language": "de"})").Language, "");
}

// A large help file opens quickly when its contents and index stand apart.
// A link that leaves the help file leads into the help file beside it that
// holds the folder it goes to, the deepest declared; from version 6 only.
TEST(Manifest, LinksLeadIntoTheHelpFilesTheyDeclare)
{
    // Two of the declared folders lie one within the other. "../qtcore/sub/a.html" is in both, and
    // the deeper one must win: the answer is a.html in sub.varnel, not sub/a.html in
    // qtcore.varnel.
    const TManifest m = Parse(R"({"version": 6, "title": "T", "start": "a.html",
        "links": {"../qtcore": "qtcore.varnel", "../qtcore/sub": "sub.varnel", "../qtgui": "qtgui.varnel"}})");
    // A folder matches by whole path segments, so "../qtcoreextra" is not within "../qtcore"
    // although it begins with the same characters. The bare folder "../qtcore" names no page in
    // it, and "../../qtcore" is a different folder. The "#" part stays on the address.
    const struct {
        const char* Outside;
        const char* HelpFile;  // none: no declared folder holds it
        const char* Address;
    } cases[] = {
        {"../qtcore/qobject.html#connect", "qtcore.varnel", "qobject.html#connect"},
        {"../qtcore/sub/a.html", "sub.varnel", "a.html"},
        {"../qtcoreextra/a.html", nullptr, nullptr},
        {"../qtcore", nullptr, nullptr},
        {"../../qtcore/a.html", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Outside);
        const auto linked = LinkedAddress(m, c.Outside);
        // A null HelpFile in the table means that no link is expected. The assertion ends the test
        // on a mismatch, so the comparisons below don't meet a null pointer.
        ASSERT_EQ(linked.has_value(), c.HelpFile != nullptr);
        if (linked) {
            EXPECT_EQ(linked->HelpFile, c.HelpFile);
            EXPECT_EQ(linked->Address, c.Address);
        }
    }
    // Older versions knew no such key, and ignored it as any other.
    EXPECT_TRUE(Parse(R"({"version": 5, "title": "T", "start": "a", "links": {"../a": "/etc/x"}})").Links.empty());
}

TEST(Manifest, VersionThreeKeepsContentsAndIndexInEntriesOfTheirOwn)
{
    // Builds the function through which ReadParts fetches entries by name. The inner lambda
    // captures the map by copy, because the parameter is gone by the time the function is called.
    // A name that is not in the map gives nullopt, which stands for an absent entry.
    const auto parts = [](std::map<std::string, std::string> entries) {
        return [entries](std::string_view name) -> std::optional<std::string> {
            const auto found = entries.find(std::string(name));
            return found == entries.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    };
    const auto read = parts({{"varnel-contents.json", R"([{"title": "A", "page": "a.html"}])"},
                             {"varnel-index.json", R"([{"keyword": "k", "pages": ["a.html"]}])"}});
    // Reading takes two steps: Parse reads varnel.json, then ReadParts fills the contents and the
    // index of the same manifest from their entries. The order matters, as ReadParts goes by the
    // version that Parse found.
    TManifest m = Parse(R"({"version": 3, "title": "T", "start": "a.html"})");
    ReadParts(m, read);
    ASSERT_EQ(m.Contents.size(), 1u);
    EXPECT_EQ(m.Contents[0].Title, "A");
    ASSERT_EQ(m.Index.size(), 1u);
    EXPECT_EQ(m.Index[0].Addresses, std::vector<std::string>{"a.html"});
    TManifest two = Parse(R"({"version": 2, "title": "T", "start": "a.html"})");
    ReadParts(two, read);  // before version 3, entries like any other
    EXPECT_TRUE(two.Contents.empty());

    const struct {
        const char* Name;
        std::string Manifest, Entry, Text, Message;
        int Line;
        std::string At;
    } refused[] = {
        {"not a list", R"({"version": 3, "title": "T", "start": "a"})", "varnel-contents.json", R"({"title": "A"})",
         "must be a list", 1, "varnel-contents.json"},
        {"an entry at fault", R"({"version": 3, "title": "T", "start": "a"})", "varnel-contents.json",
         "[\n {\"title\": \"A\", \"page\": \"a.html\"},\n {\"title\": \"B\"}]",
         "\"[1]\" has neither a \"page\" nor \"children\"", 3, "varnel-contents.json"},
        {"does not parse", R"({"version": 3, "title": "T", "start": "a"})", "varnel-index.json", "[{",
         "does not parse: syntax error while parsing object key - unexpected end of input; expected string literal", 1,
         "varnel-index.json"},
        {"both", R"({"version": 3, "title": "T", "start": "a", "index": [{"keyword": "k", "pages": ["a"]}]})",
         "varnel-index.json", "[]",
         "has \"index\" and the entry varnel-index.json as well; a help file has one of each", 0, "varnel.json"},
    };
    for (const auto& c : refused) {
        // Parse stands outside the try on purpose of the check: these manifests must read by
        // themselves, and a refusal here would fail the test instead of passing for one from
        // ReadParts.
        TManifest manifest = Parse(c.Manifest);
        try {
            // Just one entry is supplied per row. The other is absent, which is no fault: the row
            // with the broken index reaches its own message although there is no contents entry.
            ReadParts(manifest, parts({{c.Entry, c.Text}}));
            // Unlike FAIL, this does not return from the test, so the rows that follow are still
            // checked.
            ADD_FAILURE() << c.Name;
        } catch (const EManifestError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
            EXPECT_EQ(e.Line(), c.Line) << c.Name;
            EXPECT_EQ(e.Entry(), c.At) << c.Name;
        }
    }
}

// Line counts from 1 and is where the fault lies in Json; 0 stands for a refusal that gives no
// line, such as a manifest that is not an object.
struct TRefusal {
    const char* Name;
    std::string Json;
    std::string Message;
    int Line;
};

class ManifestRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(ManifestRefusal, SaysWhatAndWhere)
{
    // An exception of another type is not caught here, and GoogleTest reports it as a failure.
    // Message and line are compared exactly, so rewording a refusal means changing its row too.
    try {
        Parse(GetParam().Json);
        FAIL() << "accepted";
    } catch (const EManifestError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().Message);
        EXPECT_EQ(e.Line(), GetParam().Line);
    }
}

const std::string V2 = R"({"version": 2, "title": "T", "start": "a.html", )";

INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestRefusal,
    testing::Values(
        TRefusal{"syntax", "{\n  \"title\": \"T\",\n  \"start\": \n}",
                 "does not parse: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal",
                 4},
        TRefusal{"not_object", "[1]", "is not a JSON object", 0},
        TRefusal{"huge_number", R"({"title": "T", "start": "a", "x": 1e99999})",
                 "does not parse: number overflow parsing '1e99999'", 0},
        TRefusal{"no_title", R"({"start": "a.html"})", "\"title\" is missing", 1},
        TRefusal{"empty_start", R"({"title": "T", "start": ""})", "\"start\" must be non-empty text", 1},
        TRefusal{"context_key", R"({"title": "T", "start": "a", "contexts": {"12x": "a"}})",
                 "\"contexts.12x\" is not a 32-bit whole number", 1},
        TRefusal{"context_range", R"({"title": "T", "start": "a", "contexts": {"2147483648": "a"}})",
                 "\"contexts.2147483648\" is not a 32-bit whole number", 1},
        TRefusal{"context_value", R"({"title": "T", "start": "a", "contexts": {"1": 5}})",
                 "\"contexts.1\" must be a page address", 1},
        TRefusal{"newer_version", R"({"version": 7, "title": "T", "start": "a"})",
                 "\"version\" is 7; this reader knows versions up to 6", 1},
        TRefusal{"language", R"({"version": 3, "title": "T", "start": "a", "language": "en_GB"})",
                 "\"language\" must be a language tag such as \"en\" or \"de-CH\"", 1},
        TRefusal{"bad_version", R"({"version": "2", "title": "T", "start": "a"})",
                 "\"version\" must be a whole number, 1 or more", 1},
        TRefusal{"contents_type", V2 + R"("contents": {}})", "\"contents\" must be a list", 1},
        TRefusal{"contents_title", V2 + R"("contents": [{"page": "a.html"}]})", "\"contents[0].title\" is missing", 1},
        TRefusal{"contents_empty", V2 + R"("contents": [{"title": "x", "children": [{"title": "y"}]}]})",
                 "\"contents[0].children[0]\" has neither a \"page\" nor \"children\"", 1},
        TRefusal{"index_pages", V2 + R"("index": [{"keyword": "k", "pages": ["a.html", 3]}]})",
                 "\"index[0].pages[1]\" must be a page address", 1},
        TRefusal{"index_nested",
                 V2 + R"("index": [{"keyword": "k", "sub": [{"keyword": "l", "pages": ["a"], "sub": []}]}]})",
                 "\"index[0].sub[0].sub\" is not allowed: sub-keywords have no sub-keywords of their own", 1},
        TRefusal{"index_empty", V2 + R"("index": [{"keyword": "k"}]})",
                 "\"index[0]\" has neither \"pages\" nor \"sub\"", 1},
        TRefusal{"line_of_value",
                 V2 + "\n \"contents\": [\n  {\"title\": \"A\", \"page\": \"a.html\"},\n  {\"title\": \"B\",\n   "
                      "\"children\": [{\"title\": 5}]}]}",
                 "\"contents[1].children[0].title\" must be non-empty text", 5},
        TRefusal{"line_of_holder",
                 V2 + "\n \"index\": [\n  {\"keyword\": \"k\", \"pages\": [\"a.html\"]},\n  {\"keyword\": \"l\"}]}",
                 "\"index[1]\" has neither \"pages\" nor \"sub\"", 4},
        TRefusal{"line_of_context",
                 "{\n\"title\": \"T\",\n\"contexts\": {\"1\": \"a\",\n \"2\": \"\"}, \"start\": \"a\"}",
                 "\"contexts.2\" must be a page address", 4},
        TRefusal{"links_type", R"({"version": 6, "title": "T", "start": "a", "links": ["../b"]})",
                 "\"links\" must be an object from a folder outside the help file to a help file beside it", 1},
        TRefusal{"links_inside", R"({"version": 6, "title": "T", "start": "a", "links": {"qtcore": "qtcore.varnel"}})",
                 "\"links.qtcore\" is not a folder outside the help file, such as \"../qtcore\"", 1},
        // Only a neighbour: a help file may not send its reader anywhere on the disk.
        TRefusal{"links_far",
                 R"({"version": 6, "title": "T", "start": "a", "links": {"../qtcore": "../../etc/qtcore.varnel"}})",
                 "\"links.../qtcore\" must name a help file beside this one, such as \"qtcore.varnel\"", 1},
        TRefusal{"links_not_help", R"({"version": 6, "title": "T", "start": "a", "links": {"../a": "a.exe"}})",
                 "\"links.../a\" must name a help file beside this one, such as \"qtcore.varnel\"", 1},
        TRefusal{"deep", "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "nests deeper than 72 levels",
                 1},
        // The parser would end the text at the NUL and take it.
        TRefusal{"nul", std::string("{\"title\": \"T\",\n \"start\": \"a\"}") + '\0' + "{",
                 "does not parse: it holds a NUL byte", 2}),
    [](const testing::TestParamInfo<TRefusal>& row) { return row.param.Name; });

// A viewer shows a file whose essentials read, without the navigation data
// the whole manifest's reading refuses.
TEST(Manifest, TheEssentialsDecideWhetherAFileCanBeShownAtAll)
{
    // The essentials are the title, the start page and the contexts. A version that is too new or
    // malformed and faulty contents or index do not stop them. A context with an empty address
    // passes as well, but one bound to something other than text, or keyed by something other than
    // a number, is refused. A repeated key does not hide a bad value that comes later.
    const struct {
        const char* Name;
        std::string Json;
        bool Shown;
    } cases[] = {
        {"a newer version", R"({"version": 7, "title": "T", "start": "a.html"})", true},
        {"a version in words", R"({"version": "two", "title": "T", "start": "a.html"})", true},
        {"contents refused", V2 + R"("contents": [{"page": "a"}]})", true},
        {"an index refused", V2 + R"("index": {"k": "a"}})", true},
        {"a context without a page", R"({"title": "T", "start": "a.html", "contexts": {"7": ""}})", true},
        {"no title", R"({"start": "a.html"})", false},
        {"a start that is no text", R"({"title": "T", "start": 1})", false},
        {"contexts in a list", R"({"title": "T", "start": "a.html", "contexts": ["a"]})", false},
        {"a context that is no number", R"({"title": "T", "start": "a.html", "contexts": {"x": "a"}})", false},
        {"a context bound to a number", R"({"title": "T", "start": "a.html", "contexts": {"7": 8}})", false},
        {"a context bound again, after a list",
         R"({"title": "T", "start": "a.html", "contexts": {"7": "a.html", "8": ["b"], "7": {"c": 1}}})", false},
        {"no JSON", R"({"title": "T", "start": "a.html", "contents": [)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Shown) {
            // A row that is shown must also be refused by Parse; otherwise it would not prove that
            // the essentials accept more.
            EXPECT_THROW(Parse(c.Json), EManifestError);
            const TManifest m = ParseEssentials(c.Json);
            EXPECT_EQ(m.Title, "T");
            EXPECT_EQ(m.Start, "a.html");
            // Navigation data is left out even where the text has some, so a viewer gets empty
            // lists and not half-read ones.
            EXPECT_TRUE(m.Contents.empty() && m.Index.empty());
            continue;
        }
        // For the rows that are not shown, both readings must refuse. ADD_FAILURE keeps the loop
        // going if one of them accepts the text.
        try {
            ParseEssentials(c.Json);
            ADD_FAILURE() << "shown";
        } catch (const EManifestError& essentials) {
            // The same message as the whole reading gives: one rule.
            try {
                Parse(c.Json);
                ADD_FAILURE() << "read whole";
            } catch (const EManifestError& whole) {
                EXPECT_EQ(std::string(essentials.what()), whole.what());
                EXPECT_EQ(essentials.Line(), whole.Line());
            }
        }
    }
    // The empty address is kept and the context is not dropped: at() would throw if 7 were
    // missing, so this tells an empty page from an unknown context.
    EXPECT_EQ(ParseEssentials(R"({"title": "T", "start": "a.html", "contexts": {"7": ""}})").Contexts.at(7), "");
}

// The contexts of the root's one member "contexts" are left for when they
// are first needed, and read then as the essentials would read them: the
// same contexts, or the same refusal on the same line. Where a reader could
// take the text otherwise, the essentials read them at once.
TEST(Manifest, ContextsAreReadWhenFirstNeeded)
{
    // Left is true when the two-argument ParseEssentials hands the contexts' text back unread, and
    // false when it does not, be it that it read them itself, found none or refused the manifest.
    // "nested too deep" holds 71 lists within two objects, 73 levels against 72 allowed, so depth
    // must count from the root and not from the contexts. The NUL row gives its length, 58,
    // because a string made from the bare literal would end at the NUL.
    const struct {
        const char* Name;
        std::string Json;
        bool Left;  // for ParseContexts
    } cases[] = {
        {"one member", R"({"title": "T", "start": "a.html", "contexts": {"7": "a.html", "8": ""}})", true},
        {"on lines of their own, before the rest",
         "{\"contexts\": {\n\"7\": \"a.html\",\n\"8\": \"b.html\"\n},\n\"title\": \"T\", \"start\": \"a.html\"}", true},
        {"a fault after them", "{\"contexts\": {\n\"7\": \"a.html\"\n},\n\"title\": 5, \"start\": \"a.html\"}", true},
        {"a fault on the line they end", "{\"contexts\": {\n\"7\": \"a.html\"\n}, \"title\": 5, \"start\": \"a.html\"}",
         true},
        {"a fault on the line they begin",
         "{\"title\": 5, \"contexts\": {\n\"7\": \"a.html\"\n}, \"start\": \"a.html\"}", true},
        {"a key that is no number",
         "{\"title\": \"T\", \"start\": \"a.html\", \"contexts\": {\n\"7\": \"a\",\n\"x\": \"a\"}}", true},
        {"no JSON in them", "{\"title\": \"T\", \"start\": \"a.html\", \"contexts\": {\n\"7\": tru}}", true},
        {"nested too deep in them",
         R"({"title": "T", "start": "a.html", "contexts": {"7": )" + std::string(71, '[') + std::string(71, ']') + "}}",
         true},
        {"a NUL byte in them",
         std::string("{\"title\": \"T\", \"start\": \"a.html\", \"contexts\": {\n\"7\": \"\0\"}}", 58), true},
        {"brackets and quotes in their strings",
         R"({"title": "T", "start": "a.html", "contexts": {"7": "a.html#}]\"{"}, "x": ["contexts"]})", true},
        {"twice", R"({"title": "T", "start": "a.html", "contexts": {"7": "a.html"}, "contexts": {"8": "b.html"}})",
         false},
        {"a key with escapes", R"({"title": "T", "start": "a.html", "cont\u0065xts": {"7": "a.html"}})", false},
        {"in a list", R"({"title": "T", "start": "a.html", "contexts": ["a.html"]})", false},
        {"only in a string", R"({"title": "T", "start": "a.html", "x": "\"contexts\": {}"})", false},
        {"not closed", R"({"title": "T", "start": "a.html", "contexts": {"7": "a.html")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The reading in one go is the yardstick: it sets either whole or refusal, and the reading
        // in two steps below must end the same way.
        std::optional<TManifest> whole;
        std::optional<EManifestError> refusal;
        try {
            whole = ParseEssentials(c.Json);
        } catch (const EManifestError& e) {
            refusal = e;
        }
        // Stays empty unless the contexts are left for later, so emptiness is the sign that
        // m.Contexts is already complete.
        std::string_view contexts;
        try {
            TManifest m = ParseEssentials(c.Json, contexts);
            // Reached only if the essentials read. In a row such as "a fault after them", where
            // the title is wrong, ParseEssentials throws first and Left is not compared.
            EXPECT_EQ(!contexts.empty(), c.Left);
            if (!contexts.empty())
                m.Contexts = ParseContexts(c.Json, contexts);
            // Guards the dereferences below: if the yardstick refused the text, whole is empty and
            // the test must stop here.
            ASSERT_TRUE(whole);
            EXPECT_EQ(m.Title, whole->Title);
            EXPECT_EQ(m.Start, whole->Start);
            EXPECT_EQ(m.Contexts, whole->Contexts);
        } catch (const EManifestError& e) {
            // The opposite guard: a refusal in two steps needs one from the yardstick to compare
            // with, and the message printed tells what was refused.
            ASSERT_TRUE(refusal) << e.what();
            EXPECT_EQ(std::string(e.what()), refusal->what());
            EXPECT_EQ(e.Line(), refusal->Line());
            // Reading it whole says the same.
            try {
                // Parse is asked only about refused texts. An accepted one need not pass it: the
                // first row binds 8 to an empty address, which Parse refuses.
                Parse(c.Json);
                ADD_FAILURE() << "read whole";
            } catch (const EManifestError& w) {
                EXPECT_EQ(std::string(w.what()), e.what());
                EXPECT_EQ(w.Line(), e.Line());
            }
        }
    }
}

TEST(Manifest, OfTwoKeysForOneContextTheLastInByteOrderBindsIt)
{
    // "05" and "5" are both context 5. In byte order "0" comes before "5", so "05" is taken first
    // and "5" replaces it, giving five.html. The two texts differ only in the order of these
    // members, which must make no difference.
    for (const char* json : {R"({"title": "T", "start": "a", "contexts": {"5": "five.html", "05": "x.html"}})",
                             R"({"title": "T", "start": "a", "contexts": {"05": "x.html", "5": "five.html"}})"}) {
        EXPECT_EQ(Parse(json).Contexts, (std::map<std::int32_t, std::string>{{5, "five.html"}})) << json;
        EXPECT_EQ(ParseEssentials(json).Contexts, Parse(json).Contexts) << json;
    }
}

// An object with many keys, wherever it is, reads whole and every key's line
// is found. How the time grows with the keys is bench/ManifestBenchmark's to
// show (linear; it grew with their square, 250,000 contexts in over 20 s).
TEST(Manifest, ManyKeysReadWholeWithTheirLines)
{
    // Enough keys to exercise large objects; the test checks results and lines but measures no
    // time.
    constexpr int Keys = 20000;
    // One member a line, from line 2 on.
    const auto members = [](const std::string& value) {
        std::string text;
        for (int i = 0; i < Keys; ++i)
            text += (i == 0 ? "\n\"" : ",\n\"") + std::to_string(i) + "\": " + value;
        return text;
    };
    // The same run of keys is placed in four kinds of object. Outside "contexts" the numbered keys
    // are unknown ones that the reader passes over, which is why those rows expect no contexts,
    // but their lines must still be found.
    const struct {
        const char* Name;
        std::string Json;
        std::string PathBeforeKey;  // where each key's value is, for its line
        std::size_t Contexts;
    } cases[] = {
        {"contexts", "{\"contexts\": {" + members("\"a.html\"") + "}, \"title\": \"T\", \"start\": \"a.html\"}",
         "contexts.", Keys},
        {"the manifest's own", "{" + members("1") + ", \"title\": \"T\", \"start\": \"a.html\"}", "", 0},
        {"a contents entry's",
         "{\"version\": 2, \"contents\": [{" + members("1") +
             ", \"title\": \"T\", \"page\": \"a.html\"}], \"title\": \"T\", \"start\": \"a.html\"}",
         "contents[0].", 0},
        {"a keyword's",
         "{\"version\": 2, \"index\": [{" + members("1") +
             ", \"keyword\": \"k\", \"pages\": [\"a.html\"]}], \"title\": \"T\", \"start\": \"a.html\"}",
         "index[0].", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Parse(c.Json).Contexts.size(), c.Contexts);
        EXPECT_EQ(ParseEssentials(c.Json).Contexts.size(), c.Contexts);
        TLineFinder lines(c.Json);
        for (int i = 0; i < Keys; ++i)
            ASSERT_EQ(lines.LineOf(c.PathBeforeKey + std::to_string(i)), i + 2);
    }
}

TEST(Manifest, RefusesAContentsTreeDeeperThanItsLimit)
{
    // Built from the inside out: one entry with a page, then MaxContentsDepth wrappings, each
    // adding a parent. The tree is thus MaxContentsDepth + 1 entries deep.
    std::string tree = R"({"title": "x", "page": "a.html"})";
    for (int i = 0; i < MaxContentsDepth; ++i)
        tree = R"({"title": "x", "children": [)" + tree + "]}";
    EXPECT_THROW(Parse(V2 + "\"contents\": [" + tree + "]}"), EManifestError);
}

TEST(Manifest, SplitsPageAddresses)
{
    // The "#" takes precedence: in "a.html#x?y" the "?" comes after it and belongs to the place,
    // so there is no frame. Before a "#", a "?" parts the frame from the page shown in it. With
    // nothing after the "?", as in "f.html?", the frame's address serves as the page too.
    const struct {
        const char* Address;
        const char* Frame;
        const char* Page;
        const char* Place;
    } cases[] = {
        {"a.html", "", "a.html", ""},
        {"a.html#x", "", "a.html", "x"},
        {"f.html?a.html", "f.html", "a.html", ""},
        {"f.html?a.html#x", "f.html", "a.html", "x"},
        {"f.html?", "f.html", "f.html", ""},
        {"a.html#x?y", "", "a.html", "x?y"},
    };
    for (const auto& c : cases) {
        const TAddress parts = SplitAddress(c.Address);
        EXPECT_EQ(parts.Frame, c.Frame) << c.Address;
        EXPECT_EQ(parts.Page, c.Page) << c.Address;
        EXPECT_EQ(parts.Place, c.Place) << c.Address;
    }
}

}  // namespace
}  // namespace Varnel::Manifest
