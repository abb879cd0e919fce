#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpora of the fuzz targets: good answers and typical faults, each one
# input of the layout described in AnswerFuzzing.h and fuzz_line_assembly.cpp. Run it from any
# folder; it writes beside itself.
set -eu
cd "$(dirname "$0")"

seed() {
    mkdir -p "$1"
    printf "$3" > "$1/$2"
}

seed fuzz_rtu_answer read-whole '\021\000\001\000\000\002\000\377\021\004\004\022\064\126\170\221\161'
seed fuzz_rtu_answer read-bytes-fast '\021\000\001\000\000\002\002\000\021\004\004\022\064\126\170\221\161'
seed fuzz_rtu_answer read-halves-retry '\021\000\001\000\000\002\001\063\021\004\004\022\064\126\170\221\161'
seed fuzz_rtu_answer write-single-other-value '\021\001\002\000\022\064\000\377\021\006\002\000\231\231\040\330'
seed fuzz_rtu_answer write-multiple '\021\002\001\000\000\002\000\021\021\020\001\000\000\002\102\244'
seed fuzz_rtu_answer exception-2 '\021\000\001\000\000\002\001\377\021\204\002\303\004'
seed fuzz_rtu_answer exception-11-every-attempt '\021\000\001\000\000\002\005\377\021\204\013\003\002'
seed fuzz_rtu_answer exception-without-code '\021\001\002\000\022\064\000\377\021\206\000\103\245'
seed fuzz_rtu_answer crc-error '\021\000\001\000\000\002\000\377\021\004\004\022\064\126\170\221\216'
seed fuzz_rtu_answer unit-mismatch '\021\000\001\000\000\002\000\377\022\004\004\022\064\126\170\242\161'
seed fuzz_rtu_answer too-short '\021\000\001\000\000\002\000\377\021\004\004\022'
seed fuzz_rtu_answer byte-count-mismatch '\021\000\001\000\000\002\000\377\021\004\003\022\064\126\170\044\261'
seed fuzz_rtu_answer function-3 '\021\003\001\000\000\002\000\377\021\003\004\022\064\126\170\220\306'
seed fuzz_rtu_answer header-only '\021\000\001\000\000\002\000\377'

seed fuzz_tcp_answer read-whole '\021\000\001\000\000\002\000\377\000\001\000\000\000\007\021\004\004\022\064\126\170'
seed fuzz_tcp_answer read-bytes-fast '\021\000\001\000\000\002\002\000\000\001\000\000\000\007\021\004\004\022\064\126\170'
seed fuzz_tcp_answer write-single-other-value '\021\001\002\000\022\064\000\377\000\001\000\000\000\006\021\006\002\000\231\231'
seed fuzz_tcp_answer write-multiple-halves '\021\002\001\000\000\002\000\125\000\001\000\000\000\006\021\020\001\000\000\002'
seed fuzz_tcp_answer exception-2 '\021\000\001\000\000\002\001\377\000\001\000\000\000\003\021\204\002'
seed fuzz_tcp_answer exception-11-retry '\021\000\001\000\000\002\005\377\000\001\000\000\000\003\021\204\013'
seed fuzz_tcp_answer stale-transaction '\021\000\001\000\000\002\001\377\000\000\000\000\000\007\021\004\004\022\064\126\170'
seed fuzz_tcp_answer protocol-mismatch '\021\000\001\000\000\002\000\377\000\001\000\001\000\007\021\004\004\022\064\126\170'
seed fuzz_tcp_answer header-length-wrong '\021\000\001\000\000\002\000\377\000\001\000\000\000\010\021\004\004\022\064\126\170'
seed fuzz_tcp_answer too-short '\021\000\001\000\000\002\000\377\000\001\000\000\000\007\021\004'
seed fuzz_tcp_answer exception-without-code '\021\000\001\000\021\000\000\000\000\001\000\000\000\003\021\204\000'

seed fuzz_line_assembly answer '\000\065\377\100\122\101\101\126\100\105\122\100\122\101\101\126\040\061\015\012'
seed fuzz_line_assembly error-answer '\000\065\042\100\122\101\124\061\100\105\122\100\105\122\124\061\040\066\063\054\060\060\060\064\015\012'
seed fuzz_line_assembly bytes-fast-tcp '\005\005\000\100\122\101\101\126\100\122\101\101\126\040\040\061\062\056\065\040\015\012'
seed fuzz_line_assembly crlf-alone '\000\065\377\100\122\101\101\126\100\105\122\015\012'
seed fuzz_line_assembly two-lines '\000\065\377\100\122\101\101\126\100\105\122\100\122\101\130\130\040\061\015\012\100\122\101\101\126\040\062\015\012'
seed fuzz_line_assembly longest-line '\000\001\377\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\015\012'
seed fuzz_line_assembly one-too-long-retry '\002\001\377\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\141\015\012'
seed fuzz_line_assembly zero-byte '\000\065\377\100\122\101\101\126\100\105\122\100\122\101\101\126\040\061\000\152\165\156\153\015\012'
seed fuzz_line_assembly white-space '\000\065\023\100\122\101\101\126\100\105\122\100\122\101\101\126\040\011\012\013\014\015\170\040\171\040\015\015\012'
seed fuzz_line_assembly no-line-end-tcp-retry '\003\065\377\100\122\101\101\126\100\105\122\100\122\101\101\126\040\061'
seed fuzz_line_assembly empty-prefixes '\000\000\377\040\040\141\156\171\164\150\151\156\147\040\015\012'

seed fuzz_sensor_answer read-dt '\000\000@RADT 12.5'
seed fuzz_sensor_answer error-dt '\000\010@ERDT 63,0000000000000101'
seed fuzz_sensor_answer error-all-bits '\000\010@ERDT 63,11111111111111111111111111111111111'
seed fuzz_sensor_answer pi-two-values '\062\002@RAPI 100,50'
seed fuzz_sensor_answer cp-five-values '\063\003@RACP 100,10000,200,1,9'
seed fuzz_sensor_answer th-two-values '\003\011@RATH 450.5 , 440.25'
seed fuzz_sensor_answer dw-error '\011\012@ERDW 63,1'
seed fuzz_sensor_answer comma-first '\011\002@RADW ,1,2'
seed fuzz_sensor_answer calibrate-r0-four '\020\023@RAR0 1250,1190,1300,1280'
seed fuzz_sensor_answer write-av '\026\020@RAAV 1'
seed fuzz_sensor_answer other-code '\026\000@RARG 1'
seed fuzz_sensor_answer module-data '\024\000@MADF 2,NS,12.5,AB123,nd'
seed fuzz_sensor_answer unit-number '\024\000@IAID 300'
seed fuzz_sensor_answer empty '\000\000'

seed fuzz_intlog_line header 'P1;P2;P3'
seed fuzz_intlog_line record '1.5;2.5;3.5'
seed fuzz_intlog_line empty-middle 'a;;c'
seed fuzz_intlog_line four-values 'a;b;c;d'
seed fuzz_intlog_line leading-semicolon ';5;6'
seed fuzz_intlog_line one-value '  12  '
seed fuzz_intlog_line end-line '@RAL1 END'
seed fuzz_intlog_line huge-number '1e300;-1e300;nan'
seed fuzz_intlog_line empty ''

seed fuzz_sim_state_file empty-object '{}'
seed fuzz_sim_state_file example '{"modbus_address": 17, "fixed_time": 1718000000, "common": {"SensorsMask": 15},\n "channels": [{"channel": 2, "enabled": false}, {"channel": 3, "faulty": true},\n {"channel": 4, "module": {"type": "TcatPWR", "faults": {"DW": 5}}}],\n "event_journal": {"capacity": 1010, "oldest": 1000, "write": 5},\n "measurement_journal": {"records": 40}}'
seed fuzz_sim_state_file registers '{"input_registers": [{"address": "0x1300", "u32": [1, 4294967295]}, {"address": 7, "hex": "0102", "writable": true}], "environment": {"battery_voltage": 4294967295}}'
seed fuzz_sim_state_file bytes-after-nul '{}\000{"seed": -1}'
seed fuzz_sim_state_file not-json '{"modbus_address": '

seed fuzz_key_file private-key '\000abcdefghijklmnopqrstuvwxyz012345'
seed fuzz_key_file readable-by-others '\001abcdefghijklmnopqrstuvwxyz012345'
seed fuzz_key_file short '\000abcdefghijklmnopqrstuvwxyz01234'
seed fuzz_key_file long '\000abcdefghijklmnopqrstuvwxyz0123456'
seed fuzz_key_file empty '\000'

seed fuzz_profile_file profile '\000[Profile]\r\nWrSensor=0\r\n[ProfileSensor_1]\r\nCasIndex=4\r\nTHUP1=5.000000\r\n[Device]\r\nMqttQos=1\r\n'
seed fuzz_profile_file at-the-limit '\002[Device]\r\nMqttQos=1\r\n'
seed fuzz_profile_file past-the-limit '\003[Device]\r\nMqttQos=1\r\n'
seed fuzz_profile_file empty '\000'
