// The topic/anchor split: the address is always the part before the first "#"
// and everything from it on, in the default template.
#include "FuzzSupport.hpp"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& viewer = Viewer();
    viewer.SetUrlSyntax(u"index.html?%s.html%s");
    const String topic = Units(data, size);
    viewer.DisplayTopic(topic);
    const auto hash = topic.find(u'#');
    const String before = topic.substr(0, hash);
    const String after = hash == String::npos ? String() : topic.substr(hash);
    if (LastParameters != u"\"f\" \"index.html?" + before + u".html" + after + u"\"")
        Fail();
    return 0;
}
