#pragma once

// The promises every JSON record reader makes, checked on whatever a reader accepted:
// what the writer writes, the strict object mapper reads back to the same text (the
// content cache and the stored profile depend on it), and text the mapper accepts the
// lenient field-name utility accepts too.

#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "fuzz/support/FuzzSupport.h"

namespace fuzz_support {

template <class T>
void CheckWrittenReadsBack(const T& record, bool pretty = false) {
    const std::string once = engine::JsonUtility::ToJson(record, pretty);
    auto again = engine::JsonMapper::Deserialize<T>(once);
    FUZZ_CHECK(again.ok(), "the mapper refused the writer's own text: " + again.error() + "\n" + once);
    const std::string twice = engine::JsonUtility::ToJson(*again, pretty);
    FUZZ_CHECK(twice == once, "written, read and written again, the text changed:\n" + once + "\n" + twice);
}

// Reads `text` both ways as a T and checks both readers' promises; answers the mapper's
// read (none when it refused the text).
template <class T>
engine::JsonResult<T> ReadBothWays(std::string_view text) {
    auto strict = engine::JsonMapper::Deserialize<T>(text);
    auto lenient = engine::JsonUtility::FromJson<T>(text);
    if (strict) {
        // The utility reads only objects at the top, so lists are the mapper's alone.
        if constexpr (engine::json_detail::Record<T>)
            FUZZ_CHECK(lenient.ok(), "the mapper read a text the utility refused: " + lenient.error());
        CheckWrittenReadsBack(*strict);
    }
    if (lenient) CheckWrittenReadsBack(*lenient);
    return strict;
}

}  // namespace fuzz_support
