#pragma once
// A fixture for windows opened through their registered interface, headless on the virtual
// clock: the windows' shared state put back to its start values around every test, and every
// window a test left open closed before the next one starts.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"

// How one kind of window is opened, counted and reset. `prepare` runs after the reset and
// registers the interface; `release` (may be null) runs last in TearDown.
template <class Controller>
struct InterfaceWindowKind {
    const char* interface;
    size_t (*count)();
    Controller* (*window)(size_t index);
    void (*resetGlobals)();
    void (*prepare)();
    void (*release)();
};

template <class Controller, class Base = ::testing::Test>
class InterfaceWindowTest : public Base {
  protected:
    explicit InterfaceWindowTest(InterfaceWindowKind<Controller> kind) : kind_(kind) {}
    void SetUp() override {
        Base::SetUp();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        kind_.resetGlobals();
        kind_.prepare();
    }
    void TearDown() override {
        while (kind_.count() > 0) kind_.window(0)->window()->close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        kind_.resetGlobals();
        if (kind_.release) kind_.release();
        Base::TearDown();
    }
    // Opens one more window through the interface.
    Controller* open() {
        const size_t before = kind_.count();
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(kind_.interface));
        EXPECT_EQ(kind_.count(), before + 1);
        return kind_.window(kind_.count() - 1);
    }
    // Runs the virtual clock over `n` frames at 30 a second.
    static void ticks(int n) { platform::RunLoop::main().advance(n / 30.0 + 0.001); }

  private:
    InterfaceWindowKind<Controller> kind_;
};
