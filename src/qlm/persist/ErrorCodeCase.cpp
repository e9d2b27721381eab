/*
 * Binds the status record's members to wire names that differ from them by an underscore, as in
 * _errorCode for errorCode. The strings must keep it even if a member is renamed, since the two
 * are matched only here.
 */
#include "qlm/persist/ErrorCodeCase.h"

namespace qlm::persist {

const rt::RecordType<ErrorCodeCase>& ErrorCodeCase::recordType() {
    static const rt::RecordType<ErrorCodeCase> type(
        "quillmere.persist.ErrorCodeCase", {
                                               rt::field("_errorCode", &ErrorCodeCase::errorCode),
                                               rt::field("_errorMsg", &ErrorCodeCase::errorMsg),
                                               rt::field("_errorSpecifics", &ErrorCodeCase::errorSpecifics),
                                               rt::field("_version", &ErrorCodeCase::version),
                                           });
    return type;
}

}  // namespace qlm::persist
