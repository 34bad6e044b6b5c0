// Page-address templates from anywhere: filled exactly as a reference model
// says, or refused with the template named; never a crash or a read past the
// two strings.
#include "FuzzSupport.hpp"

using namespace FuzzSupport;

namespace {

// The reference: %s takes the next of the two strings, %% is "%", anything
// else after "%" (or a third %s) is refused.
std::optional<String> Expected(const String& pattern, const String& topic, const String& anchor)
{
    String out;
    int used = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u's' && used < 2) {
            out += used++ == 0 ? topic : anchor;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three strings separated by U+0001: template, topic, anchor.
    const String input = Units(data, size);
    const auto first = input.find(u'\x01');
    const auto second = first == String::npos ? String::npos : input.find(u'\x01', first + 1);
    const String pattern = input.substr(0, first);
    const String topic = first == String::npos ? String() : input.substr(first + 1, second - first - 1);
    String anchor = second == String::npos ? String() : input.substr(second + 1);

    auto& viewer = Viewer();
    viewer.SetUrlSyntax(pattern);
    LastParameters.clear();
    try {
        viewer.DisplayTopic(topic, anchor);
    } catch (const System::HelpIntfs::EHelpSystemException& e) {
        if (Expected(pattern, topic, anchor) || e.Message().find(u"\"" + pattern + u"\"") == String::npos)
            Fail();
        return 0;
    }
    if (!anchor.empty() && anchor[0] != u'#')
        anchor = u"#" + anchor;
    const auto expected = Expected(pattern, topic, anchor);
    // An empty address asks for the help file alone.
    if (!expected || LastParameters != (expected->empty() ? u"\"f\"" : u"\"f\" \"" + *expected + u"\""))
        Fail();
    return 0;
}
