// The viewer program's command line: any bytes either read as a request or
// an option, or refused with EParameterError, and every request the bridge
// can send reads back as exactly that request, never as an option.
#include "ParameterString.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

using namespace Brivex;

namespace {

// Text a command line can carry: no NUL.
std::string Text(FuzzedDataProvider& data)
{
    std::string text = data.ConsumeRandomLengthString(64);
    std::erase(text, '\0');
    return text;
}

// Builds the parameter string as the bridge does.
std::string Format(const TViewerRequest& r)
{
    const std::string file = "\"" + r.HelpFile + "\"";
    // A close carries the file name alone; a placement here would be lost, so RoundTrip never
    // draws one for it.
    if (r.Action == TRequestAction::Close)
        return file + " close";
    std::string placement;
    if (r.Placement) {
        placement = " /defpos:" + std::to_string(r.Placement->X) + "," + std::to_string(r.Placement->Y);
        if (r.Placement->Size) {
            placement += "," + std::to_string(r.Placement->Size->Width) + "," +
                         std::to_string(r.Placement->Size->Height);
            // Written only behind a size, as in " /defpos:-5,10,300,200,stayontop"; without one
            // the flag would vanish from the string, so RoundTrip draws it only together with a
            // size.
            if (r.Placement->StayOnTop)
                placement += ",stayontop";
        }
    }
    if (r.Action == TRequestAction::Context)
        return file + " " + std::to_string(r.Context) + placement;
    if (r.Action == TRequestAction::Page)
        return file + " \"" + r.Page + "\"" + placement;
    return file + placement;
}

// Draws a request field by field, formats it and reads it back, aborting on any difference. An
// empty file name, context 0 or an empty page ends the run early, with nothing checked.
void RoundTrip(FuzzedDataProvider& data)
{
    TViewerRequest sent;
    sent.HelpFile = Text(data);
    if (sent.HelpFile.empty())
        return;
    sent.Action = data.PickValueInArray(
        {TRequestAction::Contents, TRequestAction::Context, TRequestAction::Page, TRequestAction::Close});
    if (sent.Action == TRequestAction::Context) {
        sent.Context = data.ConsumeIntegral<std::int32_t>();
        if (sent.Context == 0)
            return;
    } else if (sent.Action == TRequestAction::Page) {
        sent.Page = Text(data);
        if (sent.Page.empty())
            return;
    }
    if (sent.Action != TRequestAction::Close && data.ConsumeBool()) {
        TPlacement placement{data.ConsumeIntegral<std::int32_t>(), data.ConsumeIntegral<std::int32_t>(), {}, false};
        if (data.ConsumeBool()) {
            placement.Size = TWindowSize{data.ConsumeIntegral<std::int32_t>(), data.ConsumeIntegral<std::int32_t>()};
            placement.StayOnTop = data.ConsumeBool();
        }
        sent.Placement = placement;
    }
    const std::string file = sent.HelpFile;
    // The whole string goes in as a single argument. The name may itself hold quotes or spaces,
    // and the callback accepts nothing but exactly the name sent.
    const TCommandLine read = ReadCommandLine({Format(sent)}, [&](const std::string& name) { return name == file; });
    if (read.Command != TCommand::Request || !(read.Request == sent))
        std::abort();
}

}  // namespace

// The first value drawn picks the check: a round trip of a well-formed request, or up to six
// arbitrary arguments of at most 64 bytes each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool()) {
        RoundTrip(data);
        return 0;
    }
    std::vector<std::string> arguments;
    while (data.remaining_bytes() > 0 && arguments.size() < 6)
        arguments.push_back(Text(data));
    try {
        // The callback's answer depends on the name's length alone, so both answers occur and a
        // failing input can be replayed: "ab" is accepted, "abc" is not.
        const TCommandLine read = ReadCommandLine(arguments,
                                                  [](const std::string& name) { return name.size() % 2 == 0; });
        // A request must name a file. EParameterError is the expected refusal; any other exception
        // escapes and counts as a crash.
        if (read.Command == TCommand::Request && read.Request.HelpFile.empty())
            std::abort();
    } catch (const EParameterError&) {
    }
    return 0;
}
