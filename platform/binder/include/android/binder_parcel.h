/*
 * Host stand-in for the binder NDK: parcels.
 *
 * Wire layout
 * ===========
 * A parcel is a flat byte buffer with a read/write position, laid out as the Android platform
 * parcel lays it out:
 *
 *   - every item starts at a multiple of 4 bytes; numbers are little-endian; an item shorter than
 *     its slot is padded with zero bytes to the next multiple of 4;
 *   - int32, uint32, float: 4 bytes; int64, uint64, double: 8 bytes;
 *   - bool, byte, char: 4 bytes each (bool 1/0 and any non-zero reads as true; byte sign-extended
 *     and read back as its low 8 bits; char zero-extended and read back as its low 16 bits);
 *   - string: int32 length in UTF-16 code units, the units, one zero unit, padding; a null
 *     string is the length -1 alone. Callers pass and receive UTF-8; invalid UTF-8 (or, when
 *     reading, invalid UTF-16) is refused with STATUS_BAD_VALUE;
 *   - array: int32 element count (-1 for a null array), then the elements. Byte arrays are packed
 *     and padded as a whole; bool and char arrays take 4 bytes per element; numbers as above;
 *     string and parcelable arrays are their elements one after the other;
 *   - strong binder: a 28-byte slot (u32 type, u32 flags, u64 handle, u64 cookie, int32
 *     stability). The object itself travels beside the bytes, in the parcel's object table;
 *     the slot never holds a pointer;
 *   - file descriptor: int32 0 for a null one; else int32 1, int32 0 and a slot of the binder's
 *     shape, the descriptor itself beside the bytes (never its number in them).
 *
 * Guarantees
 * ==========
 *   - A read never touches memory outside the parcel. A read past the end fails with
 *     STATUS_NOT_ENOUGH_DATA and leaves the position where it was.
 *   - A failed write leaves the parcel's bytes unchanged.
 *   - An array's element count is checked against the data left in the parcel before the
 *     caller's allocator is asked for memory, so four bytes from a peer cannot request gigabytes.
 *
 * Allocator protocol
 * ==================
 * Readers of variable-length data call back into the caller for storage: the allocator gets the
 * caller's opaque pointer and the length read from the parcel (-1 for null) and returns false to
 * refuse (for a null value: the caller does not accept null, STATUS_UNEXPECTED_NULL; otherwise:
 * STATUS_NO_MEMORY). Element callbacks receive the index of the element.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

struct AIBinder;
typedef struct AIBinder AIBinder;

/* A parcel. Owned by whoever created or received it; free with AParcel_delete. */
struct AParcel;
typedef struct AParcel AParcel;

/* ---------------------------------------------------------------------------------------------
 * Allocator and element callbacks */

/* Gives storage for a string of `length` bytes of UTF-8 including the terminating NUL, or is told
 * of a null string (length -1). Return false to refuse. *buffer must stay valid until the reader
 * returns. */
typedef bool (*AParcel_stringAllocator)(void* stringData, int32_t length, char** buffer);

/* Prepares a string array of `length` elements (-1: null array). Return false to refuse. */
typedef bool (*AParcel_stringArrayAllocator)(void* arrayData, int32_t length);

/* Gives storage for element `index` of a string array, as AParcel_stringAllocator does. */
typedef bool (*AParcel_stringArrayElementAllocator)(void* arrayData, size_t index, int32_t length,
                                                    char** buffer);

/* Returns element `index` of a string array as UTF-8 with its byte length in *outLength (null
 * and -1 for a null element). The pointer must stay valid until the writer returns. */
typedef const char* (*AParcel_stringArrayElementGetter)(const void* arrayData, size_t index,
                                                        int32_t* outLength);

/* Prepares a parcelable array of `length` elements (-1: null array). Return false to refuse. */
typedef bool (*AParcel_parcelableArrayAllocator)(void* arrayData, int32_t length);

/* Writes element `index` of a parcelable array. */
typedef binder_status_t (*AParcel_writeParcelableElement)(AParcel* out, const void* arrayData,
                                                          size_t index);

/* Reads element `index` of a parcelable array. */
typedef binder_status_t (*AParcel_readParcelableElement)(const AParcel* in, void* arrayData,
                                                         size_t index);

/* Give storage for `length` elements (-1: null array) in *outBuffer. Return false to refuse. */
typedef bool (*AParcel_int32ArrayAllocator)(void* arrayData, int32_t length, int32_t** outBuffer);
typedef bool (*AParcel_uint32ArrayAllocator)(void* arrayData, int32_t length, uint32_t** outBuffer);
typedef bool (*AParcel_int64ArrayAllocator)(void* arrayData, int32_t length, int64_t** outBuffer);
typedef bool (*AParcel_uint64ArrayAllocator)(void* arrayData, int32_t length, uint64_t** outBuffer);
typedef bool (*AParcel_floatArrayAllocator)(void* arrayData, int32_t length, float** outBuffer);
typedef bool (*AParcel_doubleArrayAllocator)(void* arrayData, int32_t length, double** outBuffer);
typedef bool (*AParcel_charArrayAllocator)(void* arrayData, int32_t length, char16_t** outBuffer);
typedef bool (*AParcel_byteArrayAllocator)(void* arrayData, int32_t length, int8_t** outBuffer);

/* Bool arrays go through element accessors because the caller's storage may be packed. */
typedef bool (*AParcel_boolArrayAllocator)(void* arrayData, int32_t length);
typedef bool (*AParcel_boolArrayGetter)(const void* arrayData, size_t index);
typedef void (*AParcel_boolArraySetter)(void* arrayData, size_t index, bool value);

/* ---------------------------------------------------------------------------------------------
 * Lifetime and position */

/* A new, empty parcel. The caller owns it. */
__attribute__((warn_unused_result)) AParcel* AParcel_create(void);

/* Frees a parcel and drops the binder references it holds. Accepts null. */
void AParcel_delete(AParcel* parcel);

/* Moves the read/write position. Negative: STATUS_BAD_VALUE. A position past the end is allowed
 * (reads there fail with STATUS_NOT_ENOUGH_DATA; a write there zero-fills the gap). */
binder_status_t AParcel_setDataPosition(const AParcel* parcel, int32_t position);

/* The current read/write position in bytes. */
int32_t AParcel_getDataPosition(const AParcel* parcel);

/* The size of the data in bytes. */
int32_t AParcel_getDataSize(const AParcel* parcel);

/* Empties the parcel (size and position 0, no objects). */
binder_status_t AParcel_reset(AParcel* parcel);

/* Copies `len` bytes starting at `start` into `buffer`. Out of range: STATUS_BAD_VALUE. A parcel
 * holding binder objects cannot be flattened: STATUS_INVALID_OPERATION. */
binder_status_t AParcel_marshal(const AParcel* parcel, uint8_t* buffer, size_t start, size_t len);

/* Replaces the parcel's content with `len` raw bytes (no binder objects); position 0. */
binder_status_t AParcel_unmarshal(AParcel* parcel, const uint8_t* buffer, size_t len);

/* Appends `size` bytes of `from` starting at `start` to `to` at its position, with the binder
 * objects that lie in that range. Out of range: STATUS_BAD_VALUE. */
binder_status_t AParcel_appendFrom(const AParcel* from, AParcel* to, int32_t start, int32_t size);

/* ---------------------------------------------------------------------------------------------
 * Binder objects and statuses */

/* Writes a strong binder (null allowed); the parcel takes its own reference. */
binder_status_t AParcel_writeStrongBinder(AParcel* parcel, AIBinder* binder);

/* Reads a strong binder; on success *binder holds a new reference owned by the caller (or null
 * for a null binder). Bytes that are not a binder slot: STATUS_BAD_TYPE. */
binder_status_t AParcel_readStrongBinder(const AParcel* parcel, AIBinder** binder);

/* Writes a file descriptor (-1: a null one). The caller keeps `fd`; the parcel holds its own
 * duplicate until it is freed or the bytes are overwritten. Not a descriptor: STATUS_BAD_VALUE.
 * This host's transport does not carry descriptors to other processes yet: a request holding
 * one is refused there with STATUS_FDS_NOT_ALLOWED. */
binder_status_t AParcel_writeParcelFileDescriptor(AParcel* parcel, int fd);

/* Reads a file descriptor: *fd is a new duplicate owned by the caller (-1 for a null one). */
binder_status_t AParcel_readParcelFileDescriptor(const AParcel* parcel, int* fd);

/* Writes the status header of a reply. For an EX_TRANSACTION_FAILED status nothing is written
 * and its transport code is returned instead. */
binder_status_t AParcel_writeStatusHeader(AParcel* parcel, const AStatus* status);

/* Reads the status header of a reply; on success *status is a new status owned by the caller. */
binder_status_t AParcel_readStatusHeader(const AParcel* parcel, AStatus** status);

/* ---------------------------------------------------------------------------------------------
 * Strings */

/* Writes `length` bytes of UTF-8 as a string; a null `string` with length -1 writes a null
 * string. Invalid UTF-8 or a negative length: STATUS_BAD_VALUE, nothing written. */
binder_status_t AParcel_writeString(AParcel* parcel, const char* string, int32_t length);

/* Reads a string through `allocator` (see the allocator protocol above). */
binder_status_t AParcel_readString(const AParcel* parcel, void* stringData,
                                   AParcel_stringAllocator allocator);

/* Writes `length` strings fetched by `getter` (length -1: a null array). */
binder_status_t AParcel_writeStringArray(AParcel* parcel, const void* arrayData, int32_t length,
                                         AParcel_stringArrayElementGetter getter);

/* Reads a string array: `allocator` for the array, `elementAllocator` for each element. */
binder_status_t AParcel_readStringArray(const AParcel* parcel, void* arrayData,
                                        AParcel_stringArrayAllocator allocator,
                                        AParcel_stringArrayElementAllocator elementAllocator);

/* ---------------------------------------------------------------------------------------------
 * Parcelable arrays */

/* Writes the count, then each element through `elementWriter` (length -1: a null array). */
binder_status_t AParcel_writeParcelableArray(AParcel* parcel, const void* arrayData, int32_t length,
                                             AParcel_writeParcelableElement elementWriter);

/* Reads the count, asks `allocator`, then reads each element through `elementReader`. */
binder_status_t AParcel_readParcelableArray(const AParcel* parcel, void* arrayData,
                                            AParcel_parcelableArrayAllocator allocator,
                                            AParcel_readParcelableElement elementReader);

/* ---------------------------------------------------------------------------------------------
 * Primitives */

binder_status_t AParcel_writeInt32(AParcel* parcel, int32_t value);
binder_status_t AParcel_writeUint32(AParcel* parcel, uint32_t value);
binder_status_t AParcel_writeInt64(AParcel* parcel, int64_t value);
binder_status_t AParcel_writeUint64(AParcel* parcel, uint64_t value);
binder_status_t AParcel_writeFloat(AParcel* parcel, float value);
binder_status_t AParcel_writeDouble(AParcel* parcel, double value);
binder_status_t AParcel_writeBool(AParcel* parcel, bool value);
binder_status_t AParcel_writeChar(AParcel* parcel, char16_t value);
binder_status_t AParcel_writeByte(AParcel* parcel, int8_t value);

binder_status_t AParcel_readInt32(const AParcel* parcel, int32_t* value);
binder_status_t AParcel_readUint32(const AParcel* parcel, uint32_t* value);
binder_status_t AParcel_readInt64(const AParcel* parcel, int64_t* value);
binder_status_t AParcel_readUint64(const AParcel* parcel, uint64_t* value);
binder_status_t AParcel_readFloat(const AParcel* parcel, float* value);
binder_status_t AParcel_readDouble(const AParcel* parcel, double* value);
binder_status_t AParcel_readBool(const AParcel* parcel, bool* value);
binder_status_t AParcel_readChar(const AParcel* parcel, char16_t* value);
binder_status_t AParcel_readByte(const AParcel* parcel, int8_t* value);

/* ---------------------------------------------------------------------------------------------
 * Primitive arrays. Writers: `arrayData` may be null only with length -1 (null array) or 0.
 * Readers: see the allocator protocol above. */

binder_status_t AParcel_writeInt32Array(AParcel* parcel, const int32_t* arrayData, int32_t length);
binder_status_t AParcel_writeUint32Array(AParcel* parcel, const uint32_t* arrayData,
                                         int32_t length);
binder_status_t AParcel_writeInt64Array(AParcel* parcel, const int64_t* arrayData, int32_t length);
binder_status_t AParcel_writeUint64Array(AParcel* parcel, const uint64_t* arrayData,
                                         int32_t length);
binder_status_t AParcel_writeFloatArray(AParcel* parcel, const float* arrayData, int32_t length);
binder_status_t AParcel_writeDoubleArray(AParcel* parcel, const double* arrayData, int32_t length);
binder_status_t AParcel_writeBoolArray(AParcel* parcel, const void* arrayData, int32_t length,
                                       AParcel_boolArrayGetter getter);
binder_status_t AParcel_writeCharArray(AParcel* parcel, const char16_t* arrayData, int32_t length);
binder_status_t AParcel_writeByteArray(AParcel* parcel, const int8_t* arrayData, int32_t length);

binder_status_t AParcel_readInt32Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int32ArrayAllocator allocator);
binder_status_t AParcel_readUint32Array(const AParcel* parcel, void* arrayData,
                                        AParcel_uint32ArrayAllocator allocator);
binder_status_t AParcel_readInt64Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int64ArrayAllocator allocator);
binder_status_t AParcel_readUint64Array(const AParcel* parcel, void* arrayData,
                                        AParcel_uint64ArrayAllocator allocator);
binder_status_t AParcel_readFloatArray(const AParcel* parcel, void* arrayData,
                                       AParcel_floatArrayAllocator allocator);
binder_status_t AParcel_readDoubleArray(const AParcel* parcel, void* arrayData,
                                        AParcel_doubleArrayAllocator allocator);
binder_status_t AParcel_readBoolArray(const AParcel* parcel, void* arrayData,
                                      AParcel_boolArrayAllocator allocator,
                                      AParcel_boolArraySetter setter);
binder_status_t AParcel_readCharArray(const AParcel* parcel, void* arrayData,
                                      AParcel_charArrayAllocator allocator);
binder_status_t AParcel_readByteArray(const AParcel* parcel, void* arrayData,
                                      AParcel_byteArrayAllocator allocator);

#ifdef __cplusplus
}  // extern "C"
#endif
