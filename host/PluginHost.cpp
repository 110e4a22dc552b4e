/*
 * Loads a VST 2 plug-in library, creates an instance through its entry point, and carries calls
 * both ways. TPluginLibrary opens the library and finds VSTPluginMain or main; THostedPlugin calls
 * that entry with the static Callback, keeps the returned AEffect, and wraps its dispatcher,
 * parameters, event delivery and audio processing. Calls from the plug-in reach Callback, which
 * finds the instance through GCreating while the entry point runs and through the record's user
 * field afterwards, and passes them to Answer. Answer records each call under FRecordMutex, and
 * the Take methods move those records out under the same mutex.
 */
#include "host/PluginHost.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#include "host/Utf8Path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kandrel::host {

namespace {

// Copied with its terminator into the plug-in's buffer when it asks for the host's product string.
constexpr const char* kHostProduct = "kandrel-host";
// StringRequest reads at most this many bytes, even when the plug-in writes no terminator.
constexpr size_t kTextBufferBytes = 256;

// The instance whose entry point is running on this thread: the plug-in may
// call back before it has handed its record over, so the record cannot name it yet.
thread_local THostedPlugin* GCreating = nullptr;

// MIDI kinds that carry one data byte.
int32_t MessageSize(uint8_t Status) noexcept {
    // The size counts the status byte: program change (0xC0) and channel pressure (0xD0) give 2,
    // and any other status, channel or not, gives 3; for example 0xC5 gives 2.
    const uint8_t kind = Status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
}

#if defined(_WIN32)

void* OpenLibrary(const std::filesystem::path& File) {
    // A failing load must not stop the host on a system error box.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The plug-in's own folder is searched first for whatever it depends on.
    HMODULE module = LoadLibraryExW(File.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // The earlier error mode comes back at once, so the change covers this one load only.
    SetErrorMode(previous);
    return reinterpret_cast<void*>(module);
}
void* FindSymbol(void* Handle, const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle), Name));
}
void CloseLibrary(void* Handle) { FreeLibrary(static_cast<HMODULE>(Handle)); }

#else

// RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
// later call, and RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
void* OpenLibrary(const std::filesystem::path& File) {
    // An absolute name: a bare file name would send the loader to the system folders.
    return dlopen(File.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* FindSymbol(void* Handle, const char* Name) { return dlsym(Handle, Name); }
void CloseLibrary(void* Handle) { dlclose(Handle); }

#endif

}  // namespace

// --- library ---

TPluginLibrary::TPluginLibrary(const std::string& Path) : FPath(Path) {
    std::filesystem::path file;
    try {
        // A path that cannot be converted is reported as THostError with the path in front.
        file = PathFromUtf8(Path);
    } catch (const std::exception& error) {
        throw THostError(Path + ": " + error.what());
    }
    // With ec the filesystem calls report errors instead of throwing; when absolute fails, the
    // path as given is loaded.
    std::error_code ec;
    if (Path.empty() || !std::filesystem::exists(file, ec)) throw THostError(Path + ": file not found");
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    FHandle = OpenLibrary(ec ? file : absolute);
    if (FHandle == nullptr) throw THostError(Path + ": not a plug-in (not a loadable library)");
    // VSTPluginMain is tried first, then the older main entry.
    void* entry = FindSymbol(FHandle, "VSTPluginMain");
    if (entry == nullptr) entry = FindSymbol(FHandle, "main");
    if (entry == nullptr) {
        // A throwing constructor runs no destructor, so the library has to be closed here.
        CloseLibrary(FHandle);
        FHandle = nullptr;
        throw THostError(Path + ": not a plug-in (no VSTPluginMain or main entry point)");
    }
    FEntry = reinterpret_cast<TEntryPoint>(entry);
}

TPluginLibrary::~TPluginLibrary() {
    if (FHandle != nullptr) CloseLibrary(FHandle);
}

// --- instance ---

THostedPlugin::THostedPlugin(const TPluginLibrary& Library, int32_t HostVersion) : FHostVersion(HostVersion) {
    // The value before is kept and put back after the entry point, also when it throws, so a
    // creation nested on the same thread leaves the outer one's GCreating in place.
    THostedPlugin* const outer = GCreating;
    GCreating = this;
    vst2::AEffect* effect = nullptr;
    try {
        // While the entry point runs, Callback reaches this instance through GCreating.
        effect = Library.Entry()(&THostedPlugin::Callback);
    } catch (...) {
        GCreating = outer;
        throw THostError(Library.Path() + ": entry point failed with an exception");
    }
    GCreating = outer;
    // Neither a null record nor a wrong magic is sent effClose, since the constructor throws
    // before FEffect is set.
    if (effect == nullptr) throw THostError(Library.Path() + ": entry point returned no plug-in");
    if (effect->magic != vst2::kEffectMagic)
        throw THostError(Library.Path() + ": entry point returned a record without the plug-in magic");
    // Once GCreating is restored, later callbacks find the instance through this user field.
    effect->user = this;
    FEffect = effect;
}

THostedPlugin::~THostedPlugin() {
    if (FEffect != nullptr) Dispatch(vst2::effClose);
}

// FEffect is set whenever construction succeeds, so it is not checked here.
intptr_t THostedPlugin::Dispatch(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
    return FEffect->dispatcher(FEffect, Opcode, Index, Value, Ptr, Opt);
}

// The zero-filled buffer and strnlen keep the result within 256 bytes when the plug-in leaves no
// terminator; the dispatcher's answer is not looked at.
std::string THostedPlugin::StringRequest(int32_t Opcode, int32_t Index) {
    char buffer[kTextBufferBytes] = {};
    Dispatch(Opcode, Index, 0, buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string THostedPlugin::ParameterName(int32_t Index) { return StringRequest(vst2::effGetParamName, Index); }
std::string THostedPlugin::ParameterDisplay(int32_t Index) { return StringRequest(vst2::effGetParamDisplay, Index); }
std::string THostedPlugin::ParameterLabel(int32_t Index) { return StringRequest(vst2::effGetParamLabel, Index); }

intptr_t THostedPlugin::CanDo(const std::string& Name) {
    // The copy adds the terminating null for the plug-in to read; the answer comes back as the
    // plug-in gave it.
    std::vector<char> text(Name.begin(), Name.end());
    text.push_back('\0');
    return Dispatch(vst2::effCanDo, 0, 0, text.data());
}

void THostedPlugin::SetParameter(int32_t Index, float Normalized) { FEffect->setParameter(FEffect, Index, Normalized); }
float THostedPlugin::GetParameter(int32_t Index) { return FEffect->getParameter(FEffect, Index); }

void THostedPlugin::ProcessEvents(const std::vector<TMidiMessage>& Messages, const std::vector<TSysExMessage>& SysEx) {
    const size_t count = Messages.size();
    // Records, dumps and the list live in members, so they stay in place after the dispatch until
    // the next ProcessEvents rebuilds them.
    FEventRecords.assign(count, vst2::VstMidiEvent{});
    for (size_t i = 0; i < count; ++i) {
        vst2::VstMidiEvent& e = FEventRecords[i];
        e.type = vst2::kVstMidiType;
        e.byteSize = vst2::kMidiEventByteSize;
        e.deltaFrames = Messages[i].DeltaFrames;
        // Bytes past the message's size are zero: a program change with Size 2 leaves midiData[2]
        // at 0.
        for (int32_t b = 0; b < 3; ++b)
            e.midiData[b] = b < Messages[i].Size ? static_cast<char>(Messages[i].Bytes[b]) : 0;
    }
    FSysExDumps.clear();
    FSysExRecords.assign(SysEx.size(), vst2::VstMidiSysexEvent{});
    for (size_t i = 0; i < SysEx.size(); ++i) {
        vst2::VstMidiSysexEvent& e = FSysExRecords[i];
        // Each dump is its own vector, and its data pointer survives FSysExDumps growing because
        // the inner vectors are moved, not copied, when it reallocates.
        std::vector<uint8_t>& dump = FSysExDumps.emplace_back(SysEx[i].Bytes);
        e.type = vst2::kVstSysExType;
        e.byteSize = vst2::kSysexEventByteSize;
        e.deltaFrames = SysEx[i].DeltaFrames;
        e.dumpBytes = static_cast<int32_t>(dump.size());
        e.sysexDump = reinterpret_cast<char*>(dump.data());
    }
    // Short messages in the order given, each system-exclusive message after
    // the short ones of its frame and before later ones.
    std::vector<vst2::VstEvent*> order;
    order.reserve(count + SysEx.size());
    size_t s = 0;
    for (size_t i = 0; i < count; ++i) {
        // This merge relies on both lists being in frame order: with messages at frames 0 and 10
        // and one system-exclusive message at 10, the order is message 0, message 10, then the
        // system-exclusive one.
        for (; s < SysEx.size() && SysEx[s].DeltaFrames < Messages[i].DeltaFrames; ++s)
            order.push_back(reinterpret_cast<vst2::VstEvent*>(&FSysExRecords[s]));
        order.push_back(reinterpret_cast<vst2::VstEvent*>(&FEventRecords[i]));
    }
    for (; s < SysEx.size(); ++s) order.push_back(reinterpret_cast<vst2::VstEvent*>(&FSysExRecords[s]));
    // The list's head, then one pointer per event (never fewer than the two the head declares).
    const size_t head = offsetof(vst2::VstEvents, events);
    // VstEvents declares two event slots, so the buffer covers at least two even for zero or one
    // event.
    const size_t slots = std::max<size_t>(order.size(), 2);
    FEventList.assign(head + slots * sizeof(vst2::VstEvent*), std::byte{0});
    // The head is built in the byte buffer, and the pointers are copied in with memcpy because
    // slots past the declared two lie outside the struct's array.
    auto* list = new (FEventList.data()) vst2::VstEvents{};
    list->numEvents = static_cast<int32_t>(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        std::memcpy(FEventList.data() + head + i * sizeof(vst2::VstEvent*), &order[i], sizeof(vst2::VstEvent*));
    Dispatch(vst2::effProcessEvents, 0, 0, list);
}

// Frames cycle through 0.25, 0.375, 0.5, 0.625 and 0.75; frame 7 gives 0.25 + 0.125 * 2 = 0.5, so
// any sample the plug-in leaves unwritten keeps a known value.
float THostedPlugin::PrefillSample(int32_t Frame) noexcept { return 0.25f + 0.125f * static_cast<float>(Frame % 5); }

void THostedPlugin::Process(int32_t SampleFrames, TProcessKind Kind) {
    const size_t frames = static_cast<size_t>(std::max(SampleFrames, 0));
    // At least two channels are given even when the plug-in declares fewer; the spare buffers make
    // up numOutputs minus two.
    const size_t channels = static_cast<size_t>(std::max(FEffect->numOutputs, 2));
    auto prefill = [this, frames](auto& Buffer) {
        Buffer.resize(frames);
        if (FPrefill)
            for (size_t i = 0; i < frames; ++i) Buffer[i] = PrefillSample(static_cast<int32_t>(i));
    };
    if (Kind == TProcessKind::DoubleReplacing) {
        if (FEffect->processDoubleReplacing == nullptr) throw THostError("the plug-in has no double-precision processing");
        FSpareOutputsDouble.resize(channels - 2);
        std::vector<double*> outputs;
        // The comma operator prefills and resizes the buffer first, so the pointer taken is the
        // one after any resize.
        for (auto& channel : FOutputsDouble) outputs.push_back((prefill(channel), channel.data()));
        for (auto& channel : FSpareOutputsDouble) outputs.push_back((prefill(channel), channel.data()));
        FEffect->processDoubleReplacing(FEffect, nullptr, outputs.data(), SampleFrames);
        return;
    }
    // Replacing selects processReplacing and any other kind the accumulating process; inputs are
    // passed as null in all three calls.
    const vst2::ProcessProc proc = Kind == TProcessKind::Replacing ? FEffect->processReplacing : FEffect->process;
    if (proc == nullptr)
        throw THostError(Kind == TProcessKind::Replacing ? "the plug-in has no replacing processing"
                                                         : "the plug-in has no accumulating processing");
    FSpareOutputs.resize(channels - 2);
    std::vector<float*> outputs;
    for (auto& channel : FOutputs) outputs.push_back((prefill(channel), channel.data()));
    for (auto& channel : FSpareOutputs) outputs.push_back((prefill(channel), channel.data()));
    proc(FEffect, nullptr, outputs.data(), SampleFrames);
}

std::vector<TMidiMessage> THostedPlugin::TakeReceivedEvents() {
    std::lock_guard lock(FRecordMutex);
    // Returns everything recorded since the last take and leaves the list empty.
    return std::exchange(FReceived, {});
}
std::vector<TSysExMessage> THostedPlugin::TakeReceivedSysEx() {
    std::lock_guard lock(FRecordMutex);
    return std::exchange(FReceivedSysEx, {});
}
std::vector<TAutomation> THostedPlugin::TakeAutomation() {
    std::lock_guard lock(FRecordMutex);
    return std::exchange(FAutomation, {});
}
std::vector<THostRequest> THostedPlugin::TakeRequests() {
    std::lock_guard lock(FRecordMutex);
    return std::exchange(FRequests, {});
}

// --- callback ---

intptr_t THostedPlugin::Callback(vst2::AEffect* Effect, int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr,
                                 float Opt) {
    // Any exception from finding or answering ends as a 0 answer.
    try {
        // During creation the record's user field is not ours yet (and may hold anything).
        THostedPlugin* host = GCreating;
        if (host == nullptr && Effect != nullptr) host = static_cast<THostedPlugin*>(Effect->user);
        if (host == nullptr) return 0;
        return host->Answer(Opcode, Index, Value, Ptr, Opt);
    } catch (...) {
        return 0;  // nothing may unwind into the plug-in
    }
}

void THostedPlugin::Record(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
    std::lock_guard lock(FRecordMutex);
    // Every call from the plug-in lands in FRequests; automation also goes to FAutomation, and
    // event lists are copied into the received lists.
    FRequests.push_back({Opcode, Index, Value, Opt});
    if (Opcode == vst2::audioMasterAutomate) FAutomation.push_back({Index, Opt});
    if (Opcode == vst2::audioMasterProcessEvents && Ptr != nullptr) {
        const auto* list = static_cast<const vst2::VstEvents*>(Ptr);
        // The pointer array is read by byte offset with memcpy, since numEvents may exceed the two
        // slots the struct declares.
        const auto* events = reinterpret_cast<const std::byte*>(list) + offsetof(vst2::VstEvents, events);
        for (int32_t i = 0; i < list->numEvents; ++i) {
            const vst2::VstEvent* event = nullptr;
            std::memcpy(&event, events + static_cast<size_t>(i) * sizeof event, sizeof event);
            // Null entries and any type other than MIDI or system-exclusive are skipped.
            if (event == nullptr) continue;
            if (event->type == vst2::kVstSysExType) {
                // Only a complete record with its dump is taken.
                if (event->byteSize < vst2::kSysexEventByteSize) continue;
                const auto* sysex = reinterpret_cast<const vst2::VstMidiSysexEvent*>(event);
                // A null dump or a size of zero or less is skipped.
                if (sysex->sysexDump == nullptr || sysex->dumpBytes <= 0) continue;
                const auto* dump = reinterpret_cast<const uint8_t*>(sysex->sysexDump);
                FReceivedSysEx.push_back({sysex->deltaFrames, std::vector<uint8_t>(dump, dump + sysex->dumpBytes)});
                continue;
            }
            if (event->type != vst2::kVstMidiType) continue;
            const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
            TMidiMessage message;
            message.DeltaFrames = midi->deltaFrames;
            // The size comes from the status byte alone; status 0xD2 copies two bytes.
            message.Size = MessageSize(static_cast<uint8_t>(midi->midiData[0]));
            for (int32_t b = 0; b < message.Size; ++b) message.Bytes[b] = static_cast<uint8_t>(midi->midiData[b]);
            FReceived.push_back(message);
        }
    }
}

intptr_t THostedPlugin::Answer(int32_t Opcode, int32_t Index, intptr_t Value, void* Ptr, float Opt) {
    // Recording comes before the answer, so every call, including the version query, appears in
    // the records.
    Record(Opcode, Index, Value, Ptr, Opt);
    switch (Opcode) {
        case vst2::audioMasterVersion:
            return FHostVersion;
        case vst2::audioMasterGetProductString:
            if (Ptr == nullptr) return 0;
            std::memcpy(Ptr, kHostProduct, std::strlen(kHostProduct) + 1);
            return 1;
        case vst2::audioMasterProcessEvents:
            // Counts the event lists the plug-in sent; the answer is always 0.
            ++FProcessEventsRequests;
            return 0;
        default:
            return 0;
    }
}

}  // namespace kandrel::host
