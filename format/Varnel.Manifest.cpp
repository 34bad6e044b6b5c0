#include "Varnel.Manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace Varnel::Manifest {

namespace {

using nlohmann::json;

// Deeper than any manifest needs (a contents tree of MaxContentsDepth levels
// nests twice per level); refused before parsing, so that a hostile file
// cannot make the parser or our walk go arbitrarily deep.
constexpr int MaxNesting = 2 * MaxContentsDepth + 8;

int LineAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

void RefuseDeepNesting(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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

[[noreturn]] void Refuse(const std::string& path, const std::string& why) { throw EManifestError("\"" + path + "\" " + why); }

std::string Text(const json& object, const char* key, const std::string& path, bool required)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        if (required)
            Refuse(path.empty() ? key : path + "." + key, "is missing");
        return {};
    }
    if (!found->is_string() || found->get_ref<const std::string&>().empty())
        Refuse(path.empty() ? key : path + "." + key, "must be non-empty text");
    return found->get<std::string>();
}

const json* Array(const json& object, const char* key, const std::string& path)
{
    const auto found = object.find(key);
    if (found == object.end())
        return nullptr;
    if (!found->is_array())
        Refuse(path + key, "must be a list");
    return &*found;
}

std::vector<TContentsEntry> ReadContents(const json& list, const std::string& path, int depth)
{
    if (depth > MaxContentsDepth)
        Refuse(path, "nests deeper than " + std::to_string(MaxContentsDepth) + " levels");
    std::vector<TContentsEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& item = list[i];
        if (!item.is_object())
            Refuse(at, "must be an object with \"title\" and \"page\"");
        TContentsEntry entry;
        entry.Title = Text(item, "title", at, true);
        entry.Address = Text(item, "page", at, false);
        if (const json* children = Array(item, "children", at + "."))
            entry.Children = ReadContents(*children, at + ".children", depth + 1);
        if (entry.Address.empty() && entry.Children.empty())
            Refuse(at, "has neither a \"page\" nor \"children\"");
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<TIndexEntry> ReadIndex(const json& list, const std::string& path, bool sub)
{
    std::vector<TIndexEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& item = list[i];
        if (!item.is_object())
            Refuse(at, "must be an object with \"keyword\" and \"pages\"");
        TIndexEntry entry;
        entry.Keyword = Text(item, "keyword", at, true);
        if (const json* pages = Array(item, "pages", at + ".")) {
            for (std::size_t p = 0; p < pages->size(); ++p) {
                if (!(*pages)[p].is_string() || (*pages)[p].get_ref<const std::string&>().empty())
                    Refuse(at + ".pages[" + std::to_string(p) + "]", "must be a page address");
                entry.Addresses.push_back((*pages)[p].get<std::string>());
            }
        }
        if (const json* subs = Array(item, "sub", at + ".")) {
            if (sub)
                Refuse(at + ".sub", "is not allowed: sub-keywords have no sub-keywords of their own");
            entry.SubKeywords = ReadIndex(*subs, at + ".sub", true);
        }
        if (entry.Addresses.empty() && entry.SubKeywords.empty())
            Refuse(at, "has neither \"pages\" nor \"sub\"");
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

TManifest Parse(std::string_view text)
{
    RefuseDeepNesting(text);
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // The library's message names line and column itself; keep only its reason.
        std::string reason = e.what();
        if (const auto colon = reason.rfind(": "); colon != std::string::npos)
            reason = reason.substr(colon + 2);
        throw EManifestError("does not parse: " + reason, LineAt(text, e.byte == 0 ? 0 : e.byte - 1));
    }
    if (!document.is_object())
        throw EManifestError("is not a JSON object");

    TManifest manifest;
    if (const auto version = document.find("version"); version != document.end()) {
        if (!version->is_number_integer() || version->get<long long>() < 1)
            Refuse("version", "must be a whole number, 1 or more");
        if (version->get<long long>() > NewestVersion)
            Refuse("version", "is " + std::to_string(version->get<long long>()) + "; this reader knows versions up to " +
                                  std::to_string(NewestVersion));
        manifest.Version = static_cast<int>(version->get<long long>());
    }
    manifest.Title = Text(document, "title", "", true);
    manifest.Start = Text(document, "start", "", true);

    if (const auto contexts = document.find("contexts"); contexts != document.end()) {
        if (!contexts->is_object())
            Refuse("contexts", "must be an object from context number to page address");
        for (const auto& [key, value] : contexts->items()) {
            std::int32_t context = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), context);
            if (key.empty() || error != std::errc() || end != key.data() + key.size())
                Refuse("contexts." + key, "is not a 32-bit whole number");
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                Refuse("contexts." + key, "must be a page address");
            manifest.Contexts[context] = value.get<std::string>();
        }
    }
    if (manifest.Version < 2)
        return manifest;

    if (const json* contents = Array(document, "contents", ""))
        manifest.Contents = ReadContents(*contents, "contents", 1);
    if (const json* index = Array(document, "index", ""))
        manifest.Index = ReadIndex(*index, "index", false);
    return manifest;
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
