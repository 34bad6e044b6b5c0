#include "System.HelpIntfs.hpp"

#include <algorithm>
#include <vector>

namespace System::HelpIntfs {

using System::SysUtils::Format;

namespace {

const String hNoKeyword = u"No help viewer understands the keyword \"%s\"";
const String hNoContext = u"No help viewer understands the help context %d of \"%s\"";
const String hNoTopic = u"No help viewer understands the topic \"%s\" of \"%s\"";
const String hNoTableOfContents = u"No help viewer can show a table of contents";

// Serves every request with the first registered viewer that understands it.
class THelpManager final : public TInterfacedObject, public IHelpSystem, public IHelpManager {
public:
    Integer Register(const Ref<ICustomHelpViewer>& viewer)
    {
        const Integer id = FNextID++;
        // One reference per registration; the extended interface is the same
        // object, kept alive by it.
        FViewers.push_back({id, viewer, dynamic_cast<IExtendedHelpViewer*>(viewer.get())});
        viewer->NotifyID(id);
        return id;
    }

    // Viewers still registered when the help system goes are shut down by it.
    void ShutDownViewers() noexcept
    {
        const auto viewers = std::exchange(FViewers, {});
        for (const auto& entry : viewers) {
            try {
                entry.Viewer->ShutDown();
            } catch (...) {
                // Nobody is left to tell at this point; the next viewer still goes.
            }
        }
    }

    // IHelpManager
    String GetHelpFile() override { return FHelpFile; }
    void Release(Integer ViewerID) override
    {
        std::erase_if(FViewers, [&](const TEntry& entry) { return entry.ID == ViewerID; });
    }

    // IHelpSystem
    void ShowHelp(const String& HelpKeyword, const String& HelpFileName) override
    {
        FHelpFile = HelpFileName;
        for (const auto& entry : Snapshot()) {
            if (entry.Viewer->UnderstandsKeyword(HelpKeyword) > 0) {
                entry.Viewer->ShowHelp(HelpKeyword);
                return;
            }
        }
        throw EHelpSystemException(Format(hNoKeyword, {HelpKeyword}));
    }

    void ShowContextHelp(const THelpContext ContextID, const String& HelpFileName) override
    {
        FHelpFile = HelpFileName;
        for (const auto& entry : Snapshot()) {
            if (entry.Extended && entry.Extended->UnderstandsContext(ContextID, HelpFileName)) {
                entry.Extended->DisplayHelpByContext(ContextID, HelpFileName);
                return;
            }
        }
        throw EHelpSystemException(Format(hNoContext, {ContextID, HelpFileName}));
    }

    void ShowTableOfContents() override
    {
        for (const auto& entry : Snapshot()) {
            if (entry.Viewer->CanShowTableOfContents()) {
                entry.Viewer->GetViewerName();
                entry.Viewer->ShowTableOfContents();
                return;
            }
        }
        throw EHelpSystemException(hNoTableOfContents);
    }

    void ShowTopicHelp(const String& Topic, const String& HelpFileName) override
    {
        FHelpFile = HelpFileName;
        for (const auto& entry : Snapshot()) {
            if (entry.Extended && entry.Extended->UnderstandsTopic(Topic)) {
                entry.Extended->DisplayTopic(Topic);
                return;
            }
        }
        throw EHelpSystemException(Format(hNoTopic, {Topic, HelpFileName}));
    }

    bool Hook(NativeUInt, const String& HelpFile, Word Command, NativeInt Data) override
    {
        FHelpFile = HelpFile;
        switch (Command) {
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP:
            ShowContextHelp(static_cast<THelpContext>(Data), HelpFile);
            return true;
        case HELP_QUIT:
            for (const auto& entry : Snapshot())
                entry.Viewer->SoftShutDown();
            return true;
        case HELP_CONTENTS:
            ShowTableOfContents();
            return true;
        default:
            // Other codes belong to an old-style viewer interface that no
            // viewer here offers.
            return false;
        }
    }

private:
    struct TEntry {
        Integer ID;
        Ref<ICustomHelpViewer> Viewer;
        IExtendedHelpViewer* Extended;  // the same object, when it offers more
    };

    // A viewer may register or release viewers while it serves a request; the
    // copy also keeps every viewer alive until its call returns.
    std::vector<TEntry> Snapshot() const { return FViewers; }

    std::vector<TEntry> FViewers;
    String FHelpFile;
    Integer FNextID = 1;
};

// Created on first use; being a function-local static, it is torn down after
// every static object whose construction began before it was created, so a
// viewer module that registers during its own start-up is finalized first.
class THelpSystemHolder {
public:
    THelpSystemHolder() : FManager(new THelpManager) {}
    ~THelpSystemHolder() { FManager->ShutDownViewers(); }
    THelpManager& Manager() { return *FManager; }
    Ref<THelpManager> Shared() { return FManager; }

private:
    Ref<THelpManager> FManager;
};

THelpSystemHolder& Holder()
{
    static THelpSystemHolder holder;
    return holder;
}

}  // namespace

bool GetHelpSystem(Ref<IHelpSystem>& HelpSystem)
{
    HelpSystem = Holder().Shared();
    return static_cast<bool>(HelpSystem);
}

Integer RegisterViewer(const Ref<ICustomHelpViewer>& newViewer, Ref<IHelpManager>& Manager)
{
    THelpManager& manager = Holder().Manager();
    const Integer id = manager.Register(newViewer);
    Manager = Holder().Shared();
    return id;
}

}  // namespace System::HelpIntfs
