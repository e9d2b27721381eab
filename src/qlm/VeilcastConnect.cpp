/*
 * Forwards calls to one native extension through a process-wide pointer that is not owned here.
 * setExtension belongs before init, because init takes its one turn even when no extension is set.
 */
#include "qlm/VeilcastConnect.h"

#include "runtime/services/NativeExtension.h"

namespace qlm {

namespace {
rt::NativeExtension* extension = nullptr;
bool done = false;
}  // namespace

void VeilcastConnect::setExtension(rt::NativeExtension* e) {
    extension = e;
}

bool VeilcastConnect::hasExtension() {
    return extension != nullptr;
}

void VeilcastConnect::init() {
    if (done) return;
    done = true;
    // "ffi_Init" is sent only when the extension's own init reports success.
    if (extension && extension->init()) extension->call("ffi_Init", {});
}

void VeilcastConnect::showFlickScreen() {
    if (extension) extension->call("ffi_TestScreen", {});
}

void VeilcastConnect::showDialogMessage(const std::string& message) {
    if (extension) extension->call("ffi_MessageBox", {rt::Value(message)});
}

void VeilcastConnect::functionByName(const std::string& name, const std::vector<rt::Value>& args) {
    if (extension) extension->call(name, {rt::Value::array(args)});
}

bool VeilcastConnect::initialised() {
    return done;
}

// Forgets the extension as well, so setExtension is needed again before the next init.
void VeilcastConnect::reset() {
    done = false;
    extension = nullptr;
}

}  // namespace qlm
