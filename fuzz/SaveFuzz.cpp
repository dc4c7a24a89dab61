// Fuzz target: a save file's bytes, read as velmora-save dump and the save system read them. A
// message that reads must write back to a message that reads as the same value.

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/storage/Nrbf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// Every cast the save system asks for; a wrong type is an InvalidCast, nothing else.
template <class T>
void Cast(const engine::NrbfValue& value) {
    try {
        (void)engine::NrbfAs<T>(value, "fuzz");
    } catch (const engine::InvalidCast&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::NrbfValue value;
    try {
        value = engine::ReadNrbf(std::span(data, size), "fuzz");
    } catch (const engine::NrbfError&) {
        return 0;
    } catch (const engine::InvalidCast&) {
        return 0;
    }
    Cast<int32_t>(value);
    Cast<int64_t>(value);
    Cast<engine::NrbfList<int32_t>>(value);
    Cast<engine::NrbfStringList>(value);
    Cast<engine::NrbfList<bool>>(value);
    (void)engine::NrbfTypeName(value);

    std::vector<uint8_t> written;
    try {
        written = engine::WriteNrbf(value);
    } catch (const engine::ArgumentOutOfRange&) {
        return 0;  // a list whose stored capacity is below its item count cannot be written back
    }
    if (engine::ReadNrbf(written, "rewritten") != value) {
        std::fprintf(stderr, "a value read from a message reads differently once written back\n");
        std::abort();
    }
    return 0;
}
