// The JSON that `compile --json` and `compile --format diagnostics` print, checked against the shapes the
// README documents (the JSON Schema blocks there, read from the README itself).
#include "process_support.hpp"

#include <nlohmann/json.hpp>

namespace orvex::app::testing {
namespace {

using nlohmann::json;

// The README's ```json blocks that carry an "$id", by that id.
std::map<std::string, json> documentedSchemas() {
    std::map<std::string, json> schemas;
    std::istringstream in(readAll(orvex::test::sourceDir() / "README.md"));
    std::string line, block;
    bool inside = false;
    // Fences must match exactly: a line "```json" opens a block and a bare "```" closes it.
    // Indented fences, or fences with extra text after them, are not recognized.
    while (std::getline(in, line)) {
        if (!inside && line == "```json") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            // json::parse throws on a malformed block, which fails whichever test called this.
            // Blocks without "$id" are skipped, and when an id repeats, the last block wins.
            const json schema = json::parse(block);
            if (schema.contains("$id")) schemas[schema["$id"].get<std::string>()] = schema;
        } else if (inside) {
            block += line + "\n";
        }
    }
    return schemas;
}

// This maps a JSON Schema type name to nlohmann's check, and any other name, such as "number",
// matches nothing. "integer" rejects floating values, so 1.0 is not accepted as an integer.
bool hasType(const json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "string") return value.is_string();
    if (type == "integer") return value.is_number_integer();
    if (type == "null") return value.is_null();
    if (type == "boolean") return value.is_boolean();
    if (type == "array") return value.is_array();
    return false;
}

// The keywords the README's schemas use: type, enum, required, properties, additionalProperties, minimum.
// Returns what does not match, "" when the value matches.
std::string shapeMismatch(const json& value, const json& schema, const std::string& at) {
    // The keywords are checked in order and the first mismatch is returned, so a value that breaks
    // several rules reports only the earliest one.
    if (schema.contains("type")) {
        // type may be one name or an array of names. A lone name is wrapped in an array so that
        // both forms go through one loop; for example, ["string","null"] accepts null.
        const json types = schema["type"].is_array() ? schema["type"] : json::array({schema["type"]});
        bool any = false;
        for (const auto& t : types)
            any = any || hasType(value, t.get<std::string>());
        if (!any) return at + ": " + value.dump() + " is not of type " + schema["type"].dump();
    }
    if (schema.contains("enum")) {
        bool any = false;
        for (const auto& e : schema["enum"])
            any = any || e == value;
        if (!any) return at + ": " + value.dump() + " is not one of " + schema["enum"].dump();
    }
    // minimum applies only to numbers and is compared as a double. With a minimum of 0, a value of
    // -1 fails and 0 passes.
    if (schema.contains("minimum") && value.is_number() &&
        value.get<double>() < schema["minimum"].get<double>())
        return at + ": below the minimum";
    if (value.is_object()) {
        // Required keys are checked before any property is, so a missing key is reported even when
        // another property is also wrong.
        for (const auto& r : schema.value("required", json::array()))
            if (!value.contains(r.get<std::string>())) return at + ": lacks " + r.get<std::string>();
        const json properties = schema.value("properties", json::object());
        // Only the members of an object are walked. Arrays are not descended into, so their items
        // are never checked.
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (properties.contains(it.key())) {
                // The path grows by key, for example from "$" to "$.state", so a nested failure
                // names where it happened.
                const std::string inner =
                    shapeMismatch(it.value(), properties[it.key()], at + "." + it.key());
                if (!inner.empty()) return inner;
            } else if (schema.contains("additionalProperties") &&
                       !schema["additionalProperties"].get<bool>()) {
                // A key with no schema of its own is refused only when additionalProperties is
                // false; otherwise it passes unchecked.
                return at + ": " + it.key() + " is not documented";
            }
        }
    }
    // An empty string means that the value matched.
    return {};
}

// This checks the validator itself against the README's summary shape. One line conforms; each of
// the others breaks at least one rule: a missing key, a negative count, an extra key, a wrong
// event name, or a number for the model.
TEST(DocumentedShapes, TheValidatorRejectsWhatTheShapesForbid) {
    const auto schemas = documentedSchemas();
    ASSERT_EQ(schemas.count("orvex-compile-summary"), 1u);
    ASSERT_EQ(schemas.count("orvex-compile-diagnostic"), 1u);
    const json& summary = schemas.at("orvex-compile-summary");
    const json good = json::parse(
        R"({"event":"summary","model":"M","state":"ERRONEO","errors":1,"warnings":0,"stamped":0})");
    EXPECT_EQ(shapeMismatch(good, summary, "$"), "");
    for (const char* bad :
         {R"({"event":"summary","model":"M","state":"ERRONEO","errors":1,"warnings":0})",
          R"({"event":"summary","model":"M","state":"X","errors":-1,"warnings":0,"stamped":0})",
          R"({"event":"summary","model":"M","state":"X","errors":1,"warnings":0,"stamped":0,"x":1})",
          R"({"event":"sum","model":"M","state":"X","errors":1,"warnings":0,"stamped":0})",
          R"({"event":"summary","model":7,"state":"X","errors":1,"warnings":0,"stamped":0})"})
        EXPECT_NE(shapeMismatch(json::parse(bad), summary, "$"), "") << bad;
}

class ShapeTest : public AppTest {};

TEST_F(ShapeTest, CompileJsonIsTheTranscriptEndingWithTheSummary) {
    const auto schemas = documentedSchemas();
    // ORVEX_REGISTRY keeps the child process's registry inside the test folder.
    const auto r = runProcess({"compile", "--json", repo.string(), "Tienda"},
                              {{"ORVEX_REGISTRY", (dir / "registry").string()}});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto all = lines(r.out);
    ASSERT_GE(all.size(), 2u);
    // Every line except the last must be a transcript event; the condition i + 1 < size stops
    // before the summary line.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_EQ(shapeMismatch(json::parse(all[i]), schemas.at("orvex-transcript-event"),
                                "line " + std::to_string(i + 1)),
                  "");
    const json last = json::parse(all.back());
    EXPECT_EQ(shapeMismatch(last, schemas.at("orvex-compile-summary"), "summary"), "");
    // The summary must equal these exact counts, not merely fit the shape.
    EXPECT_EQ(last, json::parse(
                        R"({"event":"summary","model":"Tienda","state":"COMPILADO","errors":0,"warnings":2,)"
                        R"("stamped":3})"));
    // At least one gesture event must appear among the transcript lines.
    EXPECT_NE(r.out.find(R"({"event":"gesture")"), std::string::npos);
}

TEST_F(ShapeTest, DiagnosticsFormatIsOneObjectPerDiagnosticThenTheSummary) {
    const auto schemas = documentedSchemas();
    const auto broken = dir / "broken.qeax";
    // This imports a model whose second class has an empty name, which gives a compile that
    // reports errors alongside the clean example.
    ASSERT_EQ(cli({"repo", "import",
                   writeFile(dir / "broken.orvex", "package M\n  class A\n    attr x: entero\n  class \"\"\n")
                       .string(),
                   broken.string()})
                  .code,
              0);
    for (const auto& file : {repo, broken}) {
        const std::string package = file == repo ? "Tienda" : "M";
        const auto r = runProcess({"compile", "--format", "diagnostics", file.string(), package},
                                  {{"ORVEX_REGISTRY", (dir / "registry").string()}});
        // The expected exit code is 4 for the broken model, where errors are expected, and 0 for
        // the example.
        EXPECT_EQ(r.code, file == repo ? 0 : 4) << r.err;
        const auto all = lines(r.out);
        ASSERT_GE(all.size(), 2u) << r.out;
        int errors = 0, warnings = 0;
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            const json d = json::parse(all[i]);
            EXPECT_EQ(shapeMismatch(d, schemas.at("orvex-compile-diagnostic"), all[i]), "");
            // This guards against an object with an empty message standing in for the line that
            // separates the diagnostics from the summary.
            EXPECT_FALSE(d["message"].get<std::string>().empty())
                << "the blank separator is not a diagnostic";
            // The lines are counted by severity so the summary can be checked against them; any
            // other severity counts toward neither total.
            errors += d["severity"].get<std::string>() == "error" ? 1 : 0;
            warnings += d["severity"].get<std::string>() == "warning" ? 1 : 0;
        }
        const json summary = json::parse(all.back());
        EXPECT_EQ(shapeMismatch(summary, schemas.at("orvex-compile-summary"), "summary"), "");
        // The totals in the summary must match the diagnostics printed above it.
        EXPECT_EQ(summary["errors"].get<int>(), errors);
        EXPECT_EQ(summary["warnings"].get<int>(), warnings);
    }
}

} // namespace
} // namespace orvex::app::testing
