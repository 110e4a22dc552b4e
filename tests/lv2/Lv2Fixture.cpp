/*
 * Shared LV2 fixture: one lilv world per test suite, built over the folder that TestLv2Path picks,
 * plus helpers that save and restore the program chunk. The helpers call the instance's state
 * interface directly with in-memory callbacks. Both helpers pass a TChunkProperty as the state
 * handle, so each callback can map URIs through the world and reach the byte buffer.
 * SetUpTestSuite has to run first, because World() dereferences FWorld.
 */
#include "tests/lv2/Lv2Fixture.h"

#include <cstdlib>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>

namespace kandrel::test {

// Static, so every test in the suite shares a single world.
std::unique_ptr<TLv2World> Lv2Test::FWorld;

std::string TestLv2Path() {
    const char* path = std::getenv("KANDREL_TEST_LV2_PATH");
    // An empty environment variable counts as unset.
    return path != nullptr && *path != '\0' ? path : KANDREL_LV2_PATH;
}

void Lv2Test::SetUpTestSuite() { FWorld = std::make_unique<TLv2World>(TestLv2Path()); }
void Lv2Test::TearDownTestSuite() { FWorld.reset(); }

namespace {

const LV2_State_Interface& StateInterface(TLv2Instance& Instance) {
    const void* data = lilv_instance_get_extension_data(Instance.Instance(), LV2_STATE__interface);
    // This throws instead of handing back a null reference when the plug-in has no state
    // interface.
    if (data == nullptr) throw std::runtime_error("no state interface");
    return *static_cast<const LV2_State_Interface*>(data);
}

struct TChunkProperty {
    TLv2World* World;
    std::vector<uint8_t> Bytes;
};

}  // namespace

std::vector<uint8_t> Lv2Test::SavedChunk(TLv2Instance& Instance) {
    TChunkProperty property{&World(), {}};
    const auto store = [](LV2_State_Handle Handle, uint32_t Key, const void* Value, size_t Size, uint32_t Type,
                          uint32_t) {
        auto* p = static_cast<TChunkProperty*>(Handle);
        // Only the chunk key with the atom Chunk type is accepted; any other property is refused
        // with LV2_STATE_ERR_BAD_TYPE.
        if (Key != p->World->Map("urn:ostrik88:kandrel#chunk") || Type != p->World->Map(LV2_ATOM__Chunk))
            return LV2_STATE_ERR_BAD_TYPE;
        const auto* bytes = static_cast<const uint8_t*>(Value);
        // The bytes are copied because Value is only valid during this call; if the chunk is
        // stored again, the last copy wins.
        p->Bytes.assign(bytes, bytes + Size);
        return LV2_STATE_SUCCESS;
    };
    const LV2_State_Status status =
        StateInterface(Instance).save(lilv_instance_get_handle(Instance.Instance()), store, &property,
                                      LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, World().Features());
    EXPECT_EQ(status, LV2_STATE_SUCCESS);
    return property.Bytes;
}

void Lv2Test::RestoreChunk(TLv2Instance& Instance, const std::vector<uint8_t>& Chunk) {
    TChunkProperty property{&World(), Chunk};
    const auto retrieve = [](LV2_State_Handle Handle, uint32_t Key, size_t* Size, uint32_t* Type,
                             uint32_t* Flags) -> const void* {
        auto* p = static_cast<TChunkProperty*>(Handle);
        // Any other key gets null, which means the property is absent.
        if (Key != p->World->Map("urn:ostrik88:kandrel#chunk")) return nullptr;
        *Size = p->Bytes.size();
        *Type = p->World->Map(LV2_ATOM__Chunk);
        *Flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // This points into property.Bytes, which lives until RestoreChunk returns, so it stays
        // valid for the whole restore.
        return p->Bytes.data();
    };
    const LV2_State_Status status = StateInterface(Instance).restore(
        lilv_instance_get_handle(Instance.Instance()), retrieve, &property, 0, World().Features());
    EXPECT_EQ(status, LV2_STATE_SUCCESS);
}

}  // namespace kandrel::test
