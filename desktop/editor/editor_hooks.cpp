#include "desktop/editor/editor_hooks.h"

EditorHooks& editorHooks() {
    static EditorHooks hooks;
    return hooks;
}
