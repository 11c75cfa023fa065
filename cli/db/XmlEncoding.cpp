#include "cli/db/XmlEncoding.h"

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

} // namespace

bool SingleByteEncoding(const XML_Char* name, XML_Encoding& info)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, CloseConverter> converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || ucnv_getMaxCharSize(converter.get()) != 1)
        return false;
    // Stop at an unmapped byte instead of substituting, so that it is reported.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char in = char(byte);
        UChar out[2] = {};
        status = U_ZERO_ERROR;
        ucnv_reset(converter.get());
        const int32_t length = ucnv_toUChars(converter.get(), out, 2, &in, 1, &status);
        // -1 tells expat the byte is no character; a code page never maps one byte to a
        // surrogate pair, and expat checks the rest of the table itself.
        info.map[byte] = U_SUCCESS(status) && length == 1 ? int(out[0]) : -1;
    }
    info.data = nullptr;
    info.convert = nullptr;
    info.release = nullptr;
    return true;
}
