/*
 * Keeps one process-wide choice of field forms, which callers can read or replace.
 */
#include "app/field_forms.h"

#include <cstdlib>
#include <cstring>

namespace {

bool& Plain() {
    // The environment is read once, at the first call.
    static bool plain = [] {
        const char* forms = std::getenv("POLTRAX_FIELD");
        return forms != nullptr && std::strcmp(forms, "plain") == 0;
    }();
    return plain;
}

}  // namespace

bool PlainFieldForms() { return Plain(); }

void UsePlainFieldForms(bool plain) { Plain() = plain; }
