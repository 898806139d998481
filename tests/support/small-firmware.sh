# Sourced by tests that download firmware: a small firmware file for a model and
# the blocks its download must leave in the mouse's memory.

# hex BYTES...: the bytes as upper-case hexadecimal text.
hex() {
  printf '%02X' "$@"
}

# An S-record line: type, address and data bytes, with its count and checksum.
srecord() {
  local type=$1 address=$2
  shift 2
  local count=$(($# + 3))
  local sum=$((count + (address >> 8) + (address & 0xFF)))
  local byte
  for byte in "$@"; do sum=$((sum + byte)); done
  echo "S${type}$(hex "$count" $((address >> 8)) $((address & 0xFF)) "$@")$(hex $((~sum & 0xFF)))"
}

# make_small_firmware MODEL_FOLDER OUT: OUT/small.fwm, a firmware file for the
# model of MODEL_FOLDER: 16 bytes at 0x0100 and 16 at 0x0140, the checksum range
# starting at 0x0100 and its byte at 0x0150; and OUT/block4.expected and
# OUT/block5.expected, the two blocks as the mouse must hold them afterwards.
make_small_firmware() {
  local model=$1 work=$2
  local name
  name=$(sed -n 's/.*DeviceInfo Name="\([^"]*\)".*/\1/p' "$model/__DeviceInfo.xml")
  local -a name_bytes=() first=() second=() memory=()
  local i
  for ((i = 0; i < ${#name}; i++)); do name_bytes+=("$(printf '%d' "'${name:i:1}")"); done
  for ((i = 0; i < 16; i++)); do first+=($((0x10 + i))); second+=($((0xA0 + i))); done
  {
    srecord 0 $((0x0100)) "${name_bytes[@]}"
    srecord 1 $((0x0100)) "${first[@]}"
    srecord 1 $((0x0140)) "${second[@]}"
    srecord 9 $((0x0150))
  } >"$work/small.fwm"
  for ((i = 0; i < 128; i++)); do memory+=(255); done
  for ((i = 0; i < 16; i++)); do memory[i]=${first[i]}; memory[64 + i]=${second[i]}; done
  local sum=0
  for ((i = 0; i < 80; i++)); do sum=$((sum + memory[i])); done
  memory[80]=$(((-(sum % 256) - 0x56) & 0xFF))
  hex "${memory[@]:0:64}" >"$work/block4.expected"
  hex "${memory[@]:64:64}" >"$work/block5.expected"
}
