// The key-value store file: loaded (or set aside as damaged), read, changed,
// saved, and what was saved must load back whole.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"

namespace {

// Each input becomes a store file that one store opens, changes and saves, and a second store then
// opens again. Any difference between the two sets of entries traps, which the fuzzer reports as a
// crash. The folder behind this pointer is made once, before the first input.
fuzz::ScratchContent* scratch = nullptr;

bool Same(const engine::StoreEntry& a, const engine::StoreEntry& b) {
    return a.key == b.key && a.kind == b.kind && a.intValue == b.intValue && a.stringValue == b.stringValue;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::ScratchContent content;
    scratch = &content;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = scratch->FreshData() / "store.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Log log;
    std::vector<engine::StoreEntry> saved;
    {
        engine::KeyValueStore store(file, log);
        for (const engine::StoreEntry& e : store.Entries()) {
            // Halving cannot overflow for any starting value, and it still changes most numbers: 7
            // becomes 3.
            if (e.kind == engine::StoreValueKind::Int) store.SetInt(e.key, store.GetInt(e.key) / 2);
            else store.SetString(e.key, store.GetString(e.key) + "!");
        }
        store.Save();
        saved = store.Entries();
    }
    const std::vector<engine::StoreEntry> loaded = engine::KeyValueStore(file, log).Entries();
    // Sizes are compared first so the loop can index both lists; entries must also come back in
    // the same order.
    if (loaded.size() != saved.size()) __builtin_trap();
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (!Same(loaded[i], saved[i])) __builtin_trap();
    return 0;
}
