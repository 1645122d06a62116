// Keeps the library non-empty whatever subsystems exist yet.
namespace xelo_desktop_anchor {}
