#include "Varnel.Manifest.hpp"

#include "Varnel.Messages.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Varnel::Manifest {

namespace {

// Objects kept sorted by key: finding a member, as the parser does for each
// key it reads, costs the logarithm of their number (an object in file order
// is searched from its start, which made many keys cost their square).
using json = nlohmann::json;

// Deeper than any manifest needs (a contents tree of MaxContentsDepth levels
// nests twice per level).
constexpr int MaxNesting = 2 * MaxContentsDepth + 8;

// A machine word at a time: a large help file's contexts run to a megabyte,
// and the line of a fault in them or after them is counted over them.
std::size_t Newlines(std::string_view text)
{
    constexpr std::uint64_t Ones = 0x0101010101010101, Low7 = 0x7F7F7F7F7F7F7F7F;
    std::size_t count = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t x = word ^ (Ones * '\n');
        // The high bit of each byte of x that is zero, and of no other.
        const std::uint64_t zeros = ~(((x & Low7) + Low7) | x | Low7);
        count += static_cast<std::size_t>(((zeros >> 7) * Ones) >> 56);
    }
    for (; i < text.size(); ++i)
        count += text[i] == '\n';
    return count;
}

int LineAt(std::string_view text, std::size_t offset)
{
    return 1 + static_cast<int>(Newlines(text.substr(0, std::min(offset, text.size()))));
}

// Refused before parsing: nesting deeper than a manifest needs, so that a
// hostile file cannot make the parser or our walk go arbitrarily deep, and a
// NUL byte, which JSON text never holds (the parser would take it for the end
// and ignore what follows).
void RefuseBeforeParsing(std::string_view text, int depth)
{
    // The bytes that matter here; the walk passes over the others at once.
    static constexpr auto Marks = [] {
        std::array<bool, std::numeric_limits<unsigned char>::max() + 1> marks{};
        for (const char c : {'\0', '"', '\\', '[', ']', '{', '}'})
            marks[static_cast<unsigned char>(c)] = true;
        return marks;
    }();
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!Marks[static_cast<unsigned char>(c)])
            continue;
        if (c == '\0')
            throw EManifestError("does not parse: it holds a NUL byte", LineAt(text, i));
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxNesting)
                throw EManifestError("nests deeper than " + std::to_string(MaxNesting) + " levels", LineAt(text, i));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Where a value sits, as "contents[2].children[0].page"; spelt out only for a
// message, since a large manifest has tens of thousands of values.
struct TPath {
    static constexpr std::size_t Whole = SIZE_MAX;  // the list an entry of its own holds

    const TPath* Parent;
    std::string_view Key;  // empty for a list item
    std::size_t Item = 0;

    std::string Text() const
    {
        std::string text = Parent ? Parent->Text() : std::string();
        if (Key.empty() && Item == Whole)
            return text;
        if (Key.empty())
            return text + "[" + std::to_string(Item) + "]";
        return text + (text.empty() ? "" : ".") + std::string(Key);
    }
};

// Raised where the schema is broken, turned into an EManifestError with the
// line once the path is known.
struct TPathError {
    std::string Path;
    std::string Why;
};

[[noreturn]] void Refuse(const TPath& path, const std::string& why) { throw TPathError{path.Text(), why}; }

}  // namespace

// Finds lines in JSON that parses by walking the text itself (the parser keeps
// no positions). Each object and list on the way to a value is read once, and
// where its members begin is kept: a manifest with a fault in each of many
// values costs one reading of each, not one reading of the whole per fault.
class TLineFinder::TWalk {
public:
    explicit TWalk(std::string_view text) : FText(text) {}

    int LineOf(std::string_view path)
    {
        TSpot spot = ValueAt({0, 1});
        for (const TStep& step : Steps(path)) {
            const TContainer* container = ContainerAt(spot);
            if (!container || container->IsObject != step.IsKey)
                break;
            const TSpot* member = nullptr;
            if (step.IsKey) {
                const auto found = container->Members.find(step.Key);
                member = found == container->Members.end() ? nullptr : &found->second;
            } else if (step.Item < container->Items.size()) {
                member = &container->Items[step.Item];
            }
            if (!member)
                break;
            spot = *member;
        }
        return spot.Line;
    }

private:
    struct TStep {
        std::string Key;
        std::size_t Item;
        bool IsKey;
    };
    // Where a value begins.
    struct TSpot {
        std::size_t At;
        int Line;
    };
    struct TContainer {
        bool IsObject;
        std::unordered_map<std::string, TSpot> Members;  // the first of a key written twice
        std::vector<TSpot> Items;
    };

    // "a.b[2].c" into keys and list items.
    static std::vector<TStep> Steps(std::string_view path)
    {
        std::vector<TStep> steps;
        std::size_t at = 0;
        while (at < path.size()) {
            if (path[at] == '[') {
                const std::size_t close = path.find(']', at);
                if (close == std::string_view::npos)
                    break;
                std::size_t item = 0;
                std::from_chars(path.data() + at + 1, path.data() + close, item);
                steps.push_back({{}, item, false});
                at = close + 1;
            } else {
                if (path[at] == '.')
                    ++at;
                const std::size_t end = std::min(path.find_first_of(".[", at), path.size());
                steps.push_back({std::string(path.substr(at, end - at)), 0, true});
                at = end;
            }
        }
        return steps;
    }

    // The members of the object or list at `spot`, read on first asking; none
    // when the value there is neither.
    const TContainer* ContainerAt(const TSpot& spot)
    {
        const char open = spot.At < FText.size() ? FText[spot.At] : '\0';
        if (open != '{' && open != '[')
            return nullptr;
        if (const auto known = FContainers.find(spot.At); known != FContainers.end())
            return &known->second;
        TContainer container{open == '{', {}, {}};
        FAt = spot.At;
        FLine = spot.Line;
        Next();
        for (;;) {
            SkipSpace();
            if (Peek() == '}' || Peek() == ']' || FAt >= FText.size())
                break;
            if (container.IsObject) {
                std::string key = ReadString();
                SkipSpace();
                Next();  // the colon
                SkipSpace();
                container.Members.emplace(std::move(key), TSpot{FAt, FLine});
            } else {
                container.Items.push_back({FAt, FLine});
            }
            SkipValue();
            SkipSpace();
            if (Peek() == ',')
                Next();
        }
        return &FContainers.emplace(spot.At, std::move(container)).first->second;
    }

    TSpot ValueAt(TSpot spot)
    {
        FAt = spot.At;
        FLine = spot.Line;
        SkipSpace();
        return {FAt, FLine};
    }

    char Peek() const { return FAt < FText.size() ? FText[FAt] : '\0'; }
    void Next()
    {
        if (Peek() == '\n')
            ++FLine;
        ++FAt;
    }
    void SkipSpace()
    {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')
            Next();
    }
    std::string ReadString()
    {
        std::string text;
        Next();  // the opening quote
        while (FAt < FText.size() && Peek() != '"') {
            if (Peek() == '\\') {
                Next();
                text.push_back(Peek() == 'n' ? '\n' : Peek());
            } else {
                text.push_back(Peek());
            }
            Next();
        }
        Next();
        return text;
    }
    void SkipValue()
    {
        SkipSpace();
        if (Peek() == '"') {
            ReadString();
            return;
        }
        int depth = 0;
        while (FAt < FText.size()) {
            const char c = Peek();
            if (c == '"') {
                ReadString();
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    return;
                if (--depth == 0) {
                    Next();
                    return;
                }
            } else if (depth == 0 && c == ',')
                return;
            Next();
        }
    }

    std::string_view FText;
    std::size_t FAt = 0;
    int FLine = 1;
    std::unordered_map<std::size_t, TContainer> FContainers;  // by where each begins
};

TLineFinder::TLineFinder(std::string_view json) : FWalk(std::make_unique<TWalk>(json)) {}

TLineFinder::~TLineFinder() = default;

int TLineFinder::LineOf(std::string_view path) { return FWalk->LineOf(path); }

namespace {

std::string Text(const json& object, const char* key, const TPath* parent, bool required)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        if (required)
            Refuse({parent, key}, "is missing");
        return {};
    }
    if (!found->is_string() || found->get_ref<const std::string&>().empty())
        Refuse({parent, key}, "must be non-empty text");
    return found->get<std::string>();
}

const json* Array(const json& object, const char* key, const TPath* parent)
{
    const auto found = object.find(key);
    if (found == object.end())
        return nullptr;
    if (!found->is_array())
        Refuse({parent, key}, "must be a list");
    return &*found;
}

std::vector<TContentsEntry> ReadContents(const json& list, const TPath& path, int depth)
{
    if (depth > MaxContentsDepth)
        Refuse(path, "nests deeper than " + std::to_string(MaxContentsDepth) + " levels");
    std::vector<TContentsEntry> entries;
    entries.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPath at{&path, {}, i};
        const json& item = list[i];
        if (!item.is_object())
            Refuse(at, "must be an object with \"title\" and \"page\"");
        TContentsEntry entry;
        entry.Title = Text(item, "title", &at, true);
        entry.Address = Text(item, "page", &at, false);
        if (const json* children = Array(item, "children", &at))
            entry.Children = ReadContents(*children, {&at, "children"}, depth + 1);
        if (entry.Address.empty() && entry.Children.empty())
            Refuse(at, "has neither a \"page\" nor \"children\"");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<TIndexEntry> ReadIndex(const json& list, const TPath& path, bool sub)
{
    std::vector<TIndexEntry> entries;
    entries.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPath at{&path, {}, i};
        const json& item = list[i];
        if (!item.is_object())
            Refuse(at, "must be an object with \"keyword\" and \"pages\"");
        TIndexEntry entry;
        entry.Keyword = Text(item, "keyword", &at, true);
        if (const json* pages = Array(item, "pages", &at)) {
            const TPath pagesAt{&at, "pages"};
            for (std::size_t p = 0; p < pages->size(); ++p) {
                if (!(*pages)[p].is_string() || (*pages)[p].get_ref<const std::string&>().empty())
                    Refuse({&pagesAt, {}, p}, "must be a page address");
                entry.Addresses.push_back((*pages)[p].get<std::string>());
            }
        }
        if (const json* subs = Array(item, "sub", &at)) {
            if (sub)
                Refuse({&at, "sub"}, "is not allowed: sub-keywords have no sub-keywords of their own");
            entry.SubKeywords = ReadIndex(*subs, {&at, "sub"}, true);
        }
        if (entry.Addresses.empty() && entry.SubKeywords.empty())
            Refuse(at, "has neither \"pages\" nor \"sub\"");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A BCP 47 tag as far as a reader needs it: a language of letters, then
// parts of letters and digits, joined by hyphens.
bool IsLanguageTag(std::string_view tag)
{
    std::size_t start = 0;
    for (std::size_t part = 0; start <= tag.size(); ++part) {
        const std::size_t end = std::min(tag.find('-', start), tag.size());
        const std::string_view piece = tag.substr(start, end - start);
        const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (piece.empty() || piece.size() > 8 ||
            !std::all_of(piece.begin(), piece.end(), [&](char c) { return letter(c) || (part > 0 && digit(c)); }))
            return false;
        start = end + 1;
    }
    return true;
}

// "../name" or "../../a/b": one or more ".." parts, then names; the folder a
// link leaves this help file for.
bool IsOutsideFolder(std::string_view folder)
{
    std::size_t ups = 0, names = 0, start = 0;
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        const std::string_view part = folder.substr(start, i - start);
        start = i + 1;
        if (part == "..") {
            if (names > 0)
                return false;
            ++ups;
        } else if (part.empty() || part == "." || part.find_first_of("\\?#") != std::string_view::npos ||
                   std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return false;
        } else {
            ++names;
        }
    }
    return ups > 0 && names > 0;
}

// A help file beside this one: a plain file name, so that a help file can
// lead only to its neighbours, never elsewhere on the reader's disk.
bool IsNeighbourHelpFile(std::string_view name)
{
    constexpr std::string_view Extension = ".varnel";
    return name.size() > Extension.size() && name.ends_with(Extension) && name.front() != '.' &&
           name.find_first_of("/\\:") == std::string_view::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void ReadLinks(const json& document, TManifest& manifest)
{
    const auto links = document.find("links");
    if (links == document.end())
        return;
    if (!links->is_object())
        Refuse({nullptr, "links"}, "must be an object from a folder outside the help file to a help file beside it");
    const TPath at{nullptr, "links"};
    for (const auto& [folder, file] : links->items()) {
        if (!IsOutsideFolder(folder))
            Refuse({&at, folder}, "is not a folder outside the help file, such as \"../qtcore\"");
        if (!file.is_string() || !IsNeighbourHelpFile(file.get_ref<const std::string&>()))
            Refuse({&at, folder}, "must name a help file beside this one, such as \"qtcore.varnel\"");
        manifest.Links[folder] = file.get<std::string>();
    }
}

// How much of the manifest is read, and how strictly.
enum class TPart {
    Whole,
    // Title, start and contexts; a context may lead nowhere.
    Essentials,
};

void ReadContexts(const json& document, TManifest& manifest, TPart part);

void ReadEssentials(const json& document, TManifest& manifest, TPart part)
{
    manifest.Title = Text(document, "title", nullptr, true);
    manifest.Start = Text(document, "start", nullptr, true);
    ReadContexts(document, manifest, part);
}

void ReadContexts(const json& document, TManifest& manifest, TPart part)
{
    const auto contexts = document.find("contexts");
    if (contexts == document.end())
        return;
    if (!contexts->is_object())
        Refuse({nullptr, "contexts"}, "must be an object from context number to page address");
    std::map<std::int32_t, std::string> keys;  // the key that bound each number
    for (const auto& [key, value] : contexts->items()) {
        std::int32_t context = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), context);
        if (key.empty() || error != std::errc() || end != key.data() + key.size())
            Refuse({nullptr, "contexts." + key}, "is not a 32-bit whole number");
        if (!value.is_string() || (part == TPart::Whole && value.get_ref<const std::string&>().empty()))
            Refuse({nullptr, "contexts." + key}, "must be a page address");
        // Whatever their order in the file.
        std::string& binder = keys[context];
        if (!binder.empty() && key < binder)
            continue;
        binder = key;
        manifest.Contexts[context] = value.get<std::string>();
    }
}

TManifest Read(const json& document, TPart part)
{
    TManifest manifest;
    if (part == TPart::Essentials) {
        ReadEssentials(document, manifest, part);
        return manifest;
    }
    if (const auto version = document.find("version"); version != document.end()) {
        if (!version->is_number_integer() || version->get<long long>() < 1)
            Refuse({nullptr, "version"}, "must be a whole number, 1 or more");
        if (version->get<long long>() > NewestVersion)
            Refuse({nullptr, "version"}, "is " + std::to_string(version->get<long long>()) +
                                             "; this reader knows versions up to " + std::to_string(NewestVersion));
        manifest.Version = static_cast<int>(version->get<long long>());
    }
    ReadEssentials(document, manifest, part);
    if (manifest.Version < 2)
        return manifest;
    if (manifest.Version >= 3) {
        manifest.Language = Text(document, "language", nullptr, false);
        if (!manifest.Language.empty() && !IsLanguageTag(manifest.Language))
            Refuse({nullptr, "language"}, "must be a language tag such as \"en\" or \"de-CH\"");
    }

    if (const json* contents = Array(document, "contents", nullptr))
        manifest.Contents = ReadContents(*contents, {nullptr, "contents"}, 1);
    if (const json* index = Array(document, "index", nullptr))
        manifest.Index = ReadIndex(*index, {nullptr, "index"}, false);
    if (manifest.Version >= 6)
        ReadLinks(document, manifest);
    return manifest;
}

// Builds, as the parser reads the manifest, the document of the essentials
// alone: "title", "start" and "contexts" with their members, any value nested
// deeper standing in as an empty one of its kind. All the rest is parsed, so
// that a manifest that does not parse is refused, but never built: in a large
// manifest it is most of the text, and building it would cost the first page
// more time than parsing it.
class TEssentialsBuilder {
public:
    json Document = json::object();
    bool IsObject = false;

    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(json::number_integer_t value) { return Value(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value(value); }
    bool number_float(json::number_float_t value, const std::string&) { return Value(value); }
    bool string(std::string& value) { return Value(value); }
    bool binary(json::binary_t&) { return Value(nullptr); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& key)
    {
        if (FDepth == 1)
            FMember = key == "title" || key == "start" || key == "contexts" ? key : std::string();
        else if (FDepth == 2 && FInContexts)
            FContext = key;
        return true;
    }
    template <class TException>
    bool parse_error(std::size_t, const std::string&, const TException& e)
    {
        throw e;
    }

private:
    // Where a value read now goes, if anywhere.
    json* Target()
    {
        if (FDepth == 1 && !FMember.empty())
            return &Document[FMember];
        if (FDepth == 2 && FInContexts)
            return &Document["contexts"][FContext];
        return nullptr;
    }
    template <class TValue>
    bool Value(TValue&& value)
    {
        if (json* target = Target())
            *target = std::forward<TValue>(value);
        return true;
    }
    bool Open(bool object)
    {
        if (FDepth == 0) {
            IsObject = object;
        } else if (json* target = Target()) {
            if (FDepth == 1)
                FInContexts = FMember == "contexts" && object;
            *target = object ? json::object() : json::array();
        }
        ++FDepth;
        return true;
    }
    bool Close()
    {
        if (--FDepth == 1)
            FInContexts = false;
        return true;
    }

    std::size_t FDepth = 0;  // objects and lists open
    std::string FMember;     // the essential member being read, if any
    std::string FContext;
    bool FInContexts = false;
};

// The JSON text parsed whole, or (with `essentials`) into what they hold
// alone; `depth` the text's own, nested that deep in the manifest.
json ParseJson(std::string_view text, TEssentialsBuilder* essentials = nullptr, int depth = 0)
{
    RefuseBeforeParsing(text, depth);
    try {
        if (!essentials)
            return json::parse(text.begin(), text.end());
        json::sax_parse(text.begin(), text.end(), essentials);
        return essentials->IsObject ? std::move(essentials->Document) : json::array();
    } catch (const json::parse_error& e) {
        // The library's message names line and column itself; keep only its reason.
        std::string reason = e.what();
        if (const auto colon = reason.rfind(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        throw EManifestError("does not parse: " + reason, LineAt(text, e.byte == 0 ? 0 : e.byte - 1));
    } catch (const json::exception& e) {
        // A number too large for any reader, say.
        std::string reason = e.what();
        if (const auto bracket = reason.find("] "); bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
        throw EManifestError("does not parse: " + reason);
    }
}

TManifest Parse(std::string_view text, TPart part)
{
    TEssentialsBuilder essentials;
    const json document = ParseJson(text, part == TPart::Whole ? nullptr : &essentials);
    if (!document.is_object())
        throw EManifestError("is not a JSON object");

    try {
        return Read(document, part);
    } catch (const TPathError& e) {
        throw EManifestError(Messages::Quoted(e.Path) + " " + e.Why, LineOf(text, e.Path));
    }
}

// Where the object that the root object's one member "contexts" holds
// stands, found by the text's strings and brackets alone, so that the rest
// can be parsed without it. Nothing for a text without one, or with what a
// reader could take otherwise (the member twice, a key written with escapes,
// a value that is no object): such a text is parsed whole. Where the text is
// JSON, this is the member's value; where it is not, the rest or the value
// does not parse either.
std::optional<std::string_view> ContextsValue(std::string_view text)
{
    static constexpr auto Marks = [] {
        std::array<bool, std::numeric_limits<unsigned char>::max() + 1> marks{};
        for (const char c : {'"', '\\', '[', ']', '{', '}'})
            marks[static_cast<unsigned char>(c)] = true;
        return marks;
    }();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Past the string that begins at `at`, or npos.
    const auto stringEnd = [&](std::size_t at) {
        for (std::size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (text[i] == '"')
                return i + 1;
        }
        return std::string_view::npos;
    };
    std::optional<std::string_view> found;
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!Marks[static_cast<unsigned char>(c)]) {
            ++i;
            continue;
        }
        if (c == '"') {
            const std::size_t end = stringEnd(i);
            if (end == std::string_view::npos)
                return std::nullopt;
            std::size_t next = end;
            while (next < text.size() && space(text[next]))
                ++next;
            const std::string_view key = text.substr(i + 1, end - i - 2);
            i = end;
            if (depth != 1 || next == text.size() || text[next] != ':')
                continue;
            if (key.find('\\') != std::string_view::npos || (key == "contexts" && found))
                return std::nullopt;
            if (key != "contexts")
                continue;
            std::size_t value = next + 1;
            while (value < text.size() && space(text[value]))
                ++value;
            if (value == text.size() || text[value] != '{')
                return std::nullopt;
            int inside = 0;
            for (i = value; i < text.size();) {
                if (!Marks[static_cast<unsigned char>(text[i])]) {
                    ++i;  // inside stays above 0
                    continue;
                }
                if (text[i] == '"') {
                    i = stringEnd(i);
                    if (i == std::string_view::npos)
                        return std::nullopt;
                    continue;
                }
                inside += text[i] == '{' || text[i] == '[' ? 1 : text[i] == '}' || text[i] == ']' ? -1 : 0;
                if (++i, inside == 0)
                    break;
            }
            if (inside != 0)
                return std::nullopt;
            found = text.substr(value, i - value);
            continue;
        }
        depth += c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
        ++i;
    }
    return found;
}

// An entry of its own that holds a list, read by `read` as the manifest's key would be.
template <class TRead>
auto ParsePart(std::string_view entry, std::string_view text, TRead read)
{
    try {
        const json document = ParseJson(text);
        if (!document.is_array())
            throw EManifestError("must be a list", 1, entry);
        try {
            return read(document, TPath{nullptr, {}, TPath::Whole});
        } catch (const TPathError& e) {
            throw EManifestError(Messages::Quoted(e.Path) + " " + e.Why, LineOf(text, e.Path), entry);
        }
    } catch (const EManifestError& e) {
        throw EManifestError(e.what(), e.Line(), entry);
    }
}

}  // namespace

TManifest Parse(std::string_view text) { return Parse(text, TPart::Whole); }

TManifest ParseEssentials(std::string_view text)
{
    std::string_view contexts;
    TManifest manifest = ParseEssentials(text, contexts);
    if (!contexts.empty())
        manifest.Contexts = ParseContexts(text, contexts);
    return manifest;
}

TManifest ParseEssentials(std::string_view text, std::string_view& contexts)
{
    contexts = {};
    const std::optional<std::string_view> value = ContextsValue(text);
    if (!value)
        return Parse(text, TPart::Essentials);
    // An empty object in its place. Whether the rest parses does not depend
    // on where its lines break; only where a fault is said to be does, so the
    // rest is parsed again with the contexts' lines for a fault's line. (The
    // parser takes its time over every newline, and contexts written a line
    // each run to tens of thousands.)
    const std::size_t at = static_cast<std::size_t>(value->data() - text.data());
    const auto rest = [&](std::size_t lines) {
        std::string without(text.substr(0, at));
        without += "{}";
        without.append(lines, '\n');
        without += text.substr(at + value->size());
        return without;
    };
    TManifest manifest;
    try {
        manifest = Parse(rest(0), TPart::Essentials);
    } catch (const EManifestError&) {
        manifest = Parse(rest(Newlines(*value)), TPart::Essentials);
    }
    contexts = *value;
    return manifest;
}

std::map<std::int32_t, std::string> ParseContexts(std::string_view text, std::string_view contexts)
{
    const int firstLine = LineAt(text, static_cast<std::size_t>(contexts.data() - text.data()));
    json document = json::object();
    try {
        // Inside the root object.
        document["contexts"] = ParseJson(contexts, nullptr, 1);
    } catch (const EManifestError& e) {
        throw EManifestError(e.what(), e.Line() > 0 ? e.Line() + firstLine - 1 : 0);
    }
    TManifest manifest;
    try {
        ReadContexts(document, manifest, TPart::Essentials);
    } catch (const TPathError& e) {
        throw EManifestError(Messages::Quoted(e.Path) + " " + e.Why, LineOf(text, e.Path));
    }
    return std::move(manifest.Contexts);
}

void ReadParts(TManifest& manifest, const std::function<std::optional<std::string>(std::string_view entry)>& read)
{
    if (manifest.Version < 3)
        return;
    const auto twice = [](std::string_view key, std::string_view entry) {
        return EManifestError("has \"" + std::string(key) + "\" and the entry " + std::string(entry) +
                              " as well; a help file has one of each");
    };
    if (const auto text = read(ContentsEntry)) {
        if (!manifest.Contents.empty())
            throw twice("contents", ContentsEntry);
        manifest.Contents = ParsePart(ContentsEntry, *text,
                                      [](const json& list, const TPath& path) { return ReadContents(list, path, 1); });
    }
    if (const auto text = read(IndexEntry)) {
        if (!manifest.Index.empty())
            throw twice("index", IndexEntry);
        manifest.Index = ParsePart(IndexEntry, *text,
                                   [](const json& list, const TPath& path) { return ReadIndex(list, path, false); });
    }
}

int LineOf(std::string_view text, std::string_view path) { return TLineFinder(text).LineOf(path); }

std::optional<TLinkedAddress> LinkedAddress(const TManifest& manifest, std::string_view outside)
{
    // The longest declared folder that holds it.
    for (auto it = manifest.Links.rbegin(); it != manifest.Links.rend(); ++it) {
        const std::string& folder = it->first;
        if (outside.size() > folder.size() + 1 && outside.starts_with(folder) && outside[folder.size()] == '/')
            return TLinkedAddress{it->second, std::string(outside.substr(folder.size() + 1))};
    }
    return std::nullopt;
}

TAddress SplitAddress(std::string_view address)
{
    TAddress parts;
    if (const auto hash = address.find('#'); hash != std::string_view::npos) {
        parts.Place = address.substr(hash + 1);
        address = address.substr(0, hash);
    }
    // As the viewer reads it: "frame?" alone is the frame page itself.
    if (const auto question = address.find('?'); question != std::string_view::npos) {
        parts.Frame = address.substr(0, question);
        parts.Page = question + 1 < address.size() ? address.substr(question + 1) : address.substr(0, question);
    } else {
        parts.Page = address;
    }
    return parts;
}

}  // namespace Varnel::Manifest
