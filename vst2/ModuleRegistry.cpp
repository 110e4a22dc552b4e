// The process-wide list of modules the entry point made, and their closing.
#include "vst2/ModuleRegistry.h"

#include <mutex>
#include <vector>

#include "common/ModalLoops.h"

namespace vst2 {

namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}
// Every module the entry point created and the host has not closed yet.
std::vector<TVSTModule*>& LiveModules() {
    static std::vector<TVSTModule*> modules;
    return modules;
}
// Records of closed modules: inert, kept until the library unloads so that a
// host touching a closed record finds no freed memory.
std::vector<std::unique_ptr<AEffect>>& RetiredRecords() {
    static std::vector<std::unique_ptr<AEffect>> records;
    return records;
}

}  // namespace

AEffect* CreateEffect(HostCallback Callback) noexcept {
    std::unique_ptr<TVSTModule> module;
    try {
        module = CreatePluginModule();
        module->Create();
        module->SetAudioMaster(Callback);
        std::lock_guard lock(RegistryMutex());
        LiveModules().push_back(module.get());
        return module.release()->Effect();
    } catch (...) {
        if (module) module->Destroy();  // created but refused: undo the create event too
        return nullptr;
    }
}

namespace {

// The destroy event, the module's deletion and its record's retirement.
void FinishClose(TVSTModule* Module, std::unique_ptr<AEffect> Record) noexcept {
    std::unique_ptr<TVSTModule> owned(Module);
    Module->Destroy();
    owned.reset();
    std::lock_guard lock(RegistryMutex());
    std::erase(LiveModules(), Module);
    try {
        RetiredRecords().push_back(std::move(Record));
    } catch (...) {
        (void)Record.release();  // out of memory: the inert record stays valid, unowned
    }
}

}  // namespace

// A host may close the module from inside a modal loop of its editor (a
// menu, dialog or message box running inside a host call, with the host's
// timers and windows running in it). The record goes inert at once and the
// editor closes at once (ending its loops); the module itself is destroyed
// only once every modal loop of this thread has returned, so that none
// returns into a destroyed module.
void CloseModule(TVSTModule* Module) noexcept {
    std::unique_ptr<AEffect> record = Module->RetireRecord();
    if (kandrel::ModalDepth() == 0) {
        FinishClose(Module, std::move(record));
        return;
    }
    try {
        Module->Dispatch(effEditClose, 0, 0, nullptr, 0.0f);
    } catch (...) {
    }
    // Raw pointers: should the action not be storable, both stay allocated.
    AEffect* retired = record.release();
    kandrel::WhenModalDepthBelow(1, [Module, retired] { FinishClose(Module, std::unique_ptr<AEffect>(retired)); });
}

size_t LiveModuleCount() noexcept {
    std::lock_guard lock(RegistryMutex());
    return LiveModules().size();
}

}  // namespace vst2
