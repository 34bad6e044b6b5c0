/*
 * Turns the exception being handled into a status and a message for a C caller. Entry points throw
 * the ERefused values built here or let other exceptions through; their catch block calls
 * CurrentFailure, which rethrows and sorts by type. A help system exception gets its status from
 * its wording.
 */
#include "Failures.hpp"

#include "System.HelpIntfs.hpp"
#include "System.SysUtils.hpp"

#include <new>

namespace VarnelHelpC {

using System::HelpIntfs::EHelpSystemException;
using System::SysUtils::Format;

namespace {

// Localizable texts of this module.
const String hNullArgument = u"The argument %s is null";
const String hNotUtf8 = u"The argument %s is not UTF-8";
const String hNoHelpFile = u"Unable to show help: no help file is set";
const String hUnexpected = u"Unexpected failure of the help system";
// Plain char texts, so the noexcept getters return them without converting or allocating.
const char* const hNullHandle = "The help handle is null";
const char* const hNoMemory = "Out of memory";

// The bridge's words for the two ways the viewer program can fail, which the
// caller may want to tell apart: only the message says which it was.
const String hNoViewer = u"Unable to locate help viewer \"%s\"";
const String hViewerNotStarted = u"Unable to start help viewer \"%s\": ";

// The program's path must match too; a message naming another one yields VARNEL_HELP_FAILED.
varnel_help_status ViewerStatus(const String& message, const String& viewerProgram)
{
    if (message == Format(hNoViewer, {viewerProgram}))
        return VARNEL_HELP_VIEWER_NOT_FOUND;
    // Compares only the beginning, as details may follow the colon.
    if (message.starts_with(Format(hViewerNotStarted, {viewerProgram})))
        return VARNEL_HELP_VIEWER_NOT_STARTED;
    return VARNEL_HELP_FAILED;
}

}  // namespace

TFailure CurrentFailure(const String& viewerProgram)
{
    try {
        // Outside a catch block this rethrow would call std::terminate.
        throw;
    } catch (const ERefused& refused) {
        return {refused.Status, refused.Message};
    } catch (const EHelpSystemException& e) {
        return {ViewerStatus(e.Message(), viewerProgram), e.Message()};
    } catch (const std::bad_alloc&) {
        // Must precede std::exception, its base, to keep its own status. Building the String may
        // itself throw, which the caller has to catch.
        return {VARNEL_HELP_NO_MEMORY, System::SysUtils::Utf16(hNoMemory)};
    } catch (const System::SysUtils::Exception& e) {
        return {VARNEL_HELP_FAILED, e.Message()};
    } catch (const std::exception& e) {
        return {VARNEL_HELP_FAILED, System::SysUtils::Utf16(e.what())};
    } catch (...) {
        return {VARNEL_HELP_FAILED, hUnexpected};
    }
}

ERefused NullArgument(const char16_t* name) { return {VARNEL_HELP_NULL_ARGUMENT, Format(hNullArgument, {name})}; }

ERefused NotUtf8(const char16_t* name) { return {VARNEL_HELP_INVALID_UTF8, Format(hNotUtf8, {name})}; }

ERefused NoHelpFile() { return {VARNEL_HELP_NO_HELP_FILE, hNoHelpFile}; }

const char* NullHandleMessage() noexcept { return hNullHandle; }

const char* NoMemoryMessage() noexcept { return hNoMemory; }

}  // namespace VarnelHelpC
