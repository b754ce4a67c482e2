#pragma once

#include <stddef.h>

// The module that corrects the text layer of a PDF with qpdf (see
// PdfTextLayer.h), loaded when the first PDF is written. Its one function
// has a plain C interface, so that no C++ type or exception crosses between
// the program and the module, and no memory is freed on the side that did
// not allocate it: the corrected file goes into a buffer the caller gives.
#ifdef __cplusplus
extern "C" {
#endif

// A buffer of `size` bytes, owned by the caller; null when it cannot be had.
typedef char* (*AmbPdfBuffer)(void* context, size_t size);

// Corrects the text layer of the `size` bytes at `pdf`. Returns 1 when the
// corrected file was written into a buffer from `buffer` (asked for once,
// with `context`); returns 0 when the file stays as it came, with `reason`, a
// caller's buffer of `reasonSize` bytes, then holding why (as much of it as
// fits, ended by a zero byte), or empty when there was nothing to correct.
typedef int (*AmbCorrectPdfTextLayer)(
    const char* pdf, size_t size, AmbPdfBuffer buffer, void* context, char* reason, size_t reasonSize);

// The name the module exports its AmbCorrectPdfTextLayer under.
#define AMB_CORRECT_PDF_TEXT_LAYER "amb_correct_pdf_text_layer"

#ifdef __cplusplus
}
#endif
