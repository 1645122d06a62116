# The DncBus tests need a session bus: DncSessionBus runs them under dbus-run-session,
# so CTest does not list them on their own.
set(test_filter "-DncBus.*")
