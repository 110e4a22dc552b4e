// Kandrel: the plug-in module. Five velocity bands rewrite the velocity of
// every note-on passing through; 36 parameters shape them.
#pragma once

#include <memory>
#include <string>

#include "plugin/KandrelParameters.h"
#include "plugin/VSTPluginBaseDM.h"
#include "plugin/Velo.h"

namespace kandrel {

class TVSTPlugin final : public TVSTPluginBase {
public:
    TVSTPlugin();
    ~TVSTPlugin() override;

    std::unique_ptr<TVelo> Bands;

    void RegisterParameterValues() override;
    // The body of a preset: the rounded filter type, then each band's seven
    // values as they are.
    void ReadPresetBody(TPresetStreamReader& Reader) override;
    void WritePresetBody(TPresetStreamWriter& Writer) override;

    // The MIDI events of one processing call, at most MaxCount of them, from
    // an event source into an output sink (plugin/PluginBlock.h, which
    // defines this): the path of effProcessEvents, which uses it with the VST
    // 2.4 event list and output queue; the LV2 face reads and writes its
    // sequences in place with it. Processing thread.
    template <class Source, class Sink>
    void ProcessEventsFrom(Source&& ForEachEvent, int32_t MaxCount, Sink& Out) noexcept;

    // Change handlers: store the plain value, then the rounded one in the band
    // (or the filter mode). Any thread; allocate nothing, never throw.
    void FilterType_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_Active_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_RangeFrom_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_RangeTo_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_VelocityMin_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_VelocityMax_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_VelocityScale_ParameterChange(int32_t Index, float& Value) noexcept;
    void Band1_Random_ParameterChange(int32_t Index, float& Value) noexcept;

    // Display handlers: the text the host shows for the stored value.
    // User-interface thread.
    void FilterType_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_Active_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_RangeFrom_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_RangeTo_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_VelocityMin_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_VelocityMax_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_VelocityScale_CustomParameterDisplay(int32_t Index, std::string& PreDefined);
    void Band1_Random_CustomParameterDisplay(int32_t Index, std::string& PreDefined);

protected:
    void VSTModuleCreate() override;
    void VSTModuleDestroy() override;
    // Controller handling first, then the band engine. Processing thread.
    void VSTModuleProcessMidi(const vst2::VstMidiEvent& MidiEvent) noexcept override;
    // Runs the handler above for each event without a virtual call per event.
    void VSTModuleProcessEvents(const vst2::VstEvents& Events) noexcept override;
    // The block's events, played notes the short way; Checked: the output
    // queue may fill up during the block. Source: plugin/PluginBlock.h.
    template <bool Checked, class Source, class Sink>
    void ProcessBlock(Source& ForEachEvent, Sink& Out) noexcept;

private:
    // The shared body of the six integer band handlers.
    void StoreBandValue(int32_t Index, float Value, TVelo::TBandField Field) noexcept;
    // Stores Value in the value store; its band, or null when the index is unknown.
    // The band of parameter Index after storing Value, or -1 for none.
    int32_t StoreValue(int32_t Index, float Value) noexcept;
    // The stored value of Index, rounded.
    int32_t RoundedStoredValue(int32_t Index) const noexcept;
    void BindHandlers(vst2::TParameterProperty& Property, TParameterKind Kind);
};

}  // namespace kandrel
