#pragma once
// Makes a build's edition this test process's for a scope, and the main build's again after.
#include "desktop/instances/edition.h"

struct EditionScope {
    explicit EditionScope(instances::Build build) { instances::chooseEdition(instances::editionOf(build)); }
    ~EditionScope() { instances::chooseEdition(instances::editionOf(instances::Build::xelo)); }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;
};
