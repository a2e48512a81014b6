// Language file reader: a flat object of strings. Checked against the general JSON reader:
// a file is taken exactly when it is an object of strings, and with the same texts.
#include <map>

#include "Engine/Core/Json.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = AsText(data, size);
    std::map<std::string, std::string> table;
    std::string error;
    const bool read = engine::ParseFlatStringMap(text, table, error);

    engine::JsonResult json = engine::ParseJson(text);
    bool flat = json.value && json.value->is_object();
    std::map<std::string, std::string> expected;
    if (flat) {
        for (auto it = json.value->begin(); it != json.value->end(); ++it) {
            if (!it.value().is_string()) {
                flat = false;
                break;
            }
            expected[it.key()] = it.value().get<std::string>();
        }
    }
    if (read != flat)
        Violation(read ? "took a file that is no flat object of strings" : "refused a flat file");
    if (!read && error.empty()) Violation("refused without a reason");
    if (read && table != expected) Violation("the texts read differ from the file's");
    return 0;
}
