// Placeholder translation unit for a folder that has no code yet.
namespace {
[[maybe_unused]] int kob_empty_unit;
}
