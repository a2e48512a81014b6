// Placeholder translation unit so the game library exists before its first component.
namespace fakeout {
const char* GameName() { return "fakeout"; }
}  // namespace fakeout
