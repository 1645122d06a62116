// Keeps the support library non-empty while it has no fixtures of its own.
namespace xelo_test_support {}
