#pragma once
// The console commands that read and write a table, read one field and delete a voice file, and the
// wrappers that repeat a failed request, turn the device's error number into a message and ask the user
// how to go on.
//
// A table is addressed by its object code (its GetValue), a field by the object code immediately
// followed by the record's code ("7" + "01" = "701"). Payloads and device lines are UTF-8 here; they are
// converted to and from the device's code page at the line.

#include <string>

#include "devicelink/console_session.h"
#include "devicelink/result_codes.h"
#include "model/kt_table.h"
#include "model/kt_type.h"

namespace quillon {

// The text that asks the device for an object's line.
std::string GetoCommand(const std::string& objectCode);

// Raw exchanges: write the command, then wait for the reply.
TransferResult CmdGeto(ConsoleSession& session, const std::string& objectCode, std::string& payload);
TransferResult CmdSeto(ConsoleSession& session, const std::string& objectCode, const std::string& deviceLine);
TransferResult CmdGetp(ConsoleSession& session, const std::string& fieldAddress, std::string& payload);
TransferResult CmdDel(ConsoleSession& session, const std::string& fieldAddress);

// Direction of a wrapper: it decides the text of error numbers 1 and 11..16.
enum class TransferDirection { Reading, Writing };
enum class CommandKind { Object, File };  // geto/getp/seto/del, or ul/dl

// The message for a result in the error dialog ("Неверный код объекта", "Ошибка 12" ...). deviceError is
// the number the device sent with an unknown error; file names the file of a failed conversion or write
// and of a refused name.
std::string ResultMessage(TransferResult code, TransferDirection direction, CommandKind kind, int deviceError = 0,
                          const FileFault& file = {});

// Wrappers: up to three runs, then the user decides. The table gives the object code and the
// description shown in the message. Stop ends with doCancelled and a lost line with doLineLost (the
// message shown once, no further run).
DialogOutcome ReadObject(ConsoleSession& session, const KT_TYPE& table, std::string& payload);
// ReadObject for a table whose reply is checked before it is taken: a reply that is not exactly a
// device line of the table counts as a failed run (input purged, the request repeated), so a reply
// damaged on the line never reaches the table.
// Verified (asked for, or once the line has erred in this connection), the table is read twice and
// taken only when both replies are the same.
DialogOutcome ReadTable(ConsoleSession& session, const KT_TABLE& table, std::string& payload, bool verified = false);
// WriteObject of the table's own device line; verified, each run reads the table back and counts as
// failed (the write is repeated) unless its fields are exactly what was sent.
DialogOutcome WriteTable(ConsoleSession& session, const KT_TABLE& table, bool verified = false);
DialogOutcome ReadObjectParam(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                              std::string& payload);
DialogOutcome WriteObject(ConsoleSession& session, const KT_TYPE& table, const std::string& deviceLine);
DialogOutcome DeleteObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode);
DialogOutcome UploadObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                               const std::string& localWavPath);
DialogOutcome DownloadObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                                 const std::string& destinationFolder, std::string& localName);

}  // namespace quillon
