#!/usr/bin/env bash
# Makes the firmware fixtures with outside producers (Debian's srecord and
# binutils) from one 200-byte binary. The results are committed; run this again
# only to remake them.
set -euo pipefail
cd "$(dirname "$0")"
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 37 + 11) & 0xFF for i in range(200)))" > firmware.bin
# the binary at 0x0240, the checksum byte right after it at 0x0308
srec_cat firmware.bin -binary -offset 0x0240 -header "Orvane Talon" -execution-start-address=0x0308 \
  -address-length=2 -o srec_cat.fwm -motorola
# objcopy writes the output's file name as the header, so the name begins with the model's
tmp=$(mktemp -d)
cp firmware.bin "$tmp/"
(cd "$tmp" && objcopy -I binary -O srec --change-addresses 0x0240 --set-start 0x00C8 --srec-len 16 \
  firmware.bin "Orvane Talon.fwm")
mv "$tmp/Orvane Talon.fwm" objcopy.fwm
rm "$tmp/firmware.bin"
rmdir "$tmp"
