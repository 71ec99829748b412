// Reading a call line's columns.
#include "call_line.h"

#include <charconv>
#include <string_view>

#include "decode/function_names.h"
#include "dos_functions.h"

namespace {


// Turns a parsed record into a CallLine that reads the same whichever columns the log showed.
// ReadCall cuts the body at the width of the Operation column, takes interrupt and function from
// their own columns where the layout has them, and otherwise derives them from the Operation text.
// ErrorCode stands apart and works on the Information text alone.
struct MonitorOperation {
  std::string_view Operation;
  uint8_t Interrupt;
};
constexpr MonitorOperation MonitorOperations[] = {
    {"Absolute Read", 0x25},
    {"Absolute Write", 0x26},
    {"Get Equipment List", 0x11},
    {"Get Normal Mem Size", 0x12},
};

std::string Trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// True only if the whole text was used up: from_chars stops at the first other character without
// an error, so "4G" would otherwise pass as 4.
template <typename T>
bool ReadHex(std::string_view digits, T& value) {
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return ec == std::errc() && end == digits.data() + digits.size();
}

// The interrupt of a line without the In# column, by its Operation text.
uint8_t InterruptByOperation(const std::string& operation) {
  if (const auto generic = ReadGenericOperation(operation)) return generic->Interrupt;
  for (const MonitorOperation& m : MonitorOperations)
    if (operation == m.Operation) return m.Interrupt;
  // A text that tells no other interrupt counts as a DOS call.
  return 0x21;
}

}  // namespace

std::optional<GenericOperation> ReadGenericOperation(const std::string& operation) {
  // "Int $NN AX=$XXXX"; a failed call's mark covers the "A".
  if (operation.size() != 16 || !operation.starts_with("Int $") || operation[7] != ' ' ||
      (operation[8] != 'A' && operation[8] != '*') || operation.substr(9, 3) != "X=$")
    return std::nullopt;
  // "Int $2F AX=$1600" gives Interrupt 2Fh and Ax 1600h.
  GenericOperation generic{};
  if (!ReadHex(std::string_view(operation).substr(5, 2), generic.Interrupt) ||
      !ReadHex(std::string_view(operation).substr(12, 4), generic.Ax))
    return std::nullopt;
  return generic;
}

// Takes the decimal number behind the first "Error "; nothing if no digit follows it directly.
std::optional<unsigned> ErrorCode(const std::string& information) {
  const std::size_t at = information.find("Error ");
  if (at == std::string::npos) return std::nullopt;
  unsigned code = 0;
  const char* digits = information.data() + at + 6;
  const auto [end, ec] = std::from_chars(digits, information.data() + information.size(), code);
  if (ec != std::errc() || end == digits) return std::nullopt;
  return code;
}

CallLine ReadCall(const LogRecord& record) {
  const std::string_view body = record.Text;
  CallLine call;
  call.Operation = Trimmed(body.substr(0, OperationColumnWidth));
  call.Information = body.size() > OperationColumnWidth ? std::string(body.substr(OperationColumnWidth)) : "";
  call.Failed = body.size() > FailureMarkColumn && body[FailureMarkColumn] == '*';
  const Columns& c = record.Layout;
  call.Interrupt = c.Interrupt ? record.InterruptColumn : InterruptByOperation(call.Operation);
  if (c.Function) call.Function = record.FunctionColumn;
  if (const auto generic = ReadGenericOperation(call.Operation)) {
    // The column wins if shown; otherwise AH is the function, so Ax 1600h gives 16h.
    if (!call.Function) call.Function = static_cast<uint8_t>(generic->Ax >> 8);
    if (call.Failed) call.Operation[FailureMarkColumn] = 'A';
  } else if (call.Interrupt == 0x21) {
    if (const auto dos = FindDosFunction(call.Operation)) {
      if (!call.Function) call.Function = dos->Function;
      // Puts back the letter under the mark, so a failed call carries the same name as a
      // successful one.
      if (call.Failed) call.Operation = dos->Name;
    }
  }
  return call;
}
