#!/bin/sh
# The golden cases: short test-host runs, one a line: the case's name, a tab,
# its commands as shell words (quotes keep a parameter name with blanks
# together). Each case changes one thing against a plain setup, so the cases
# whose output differs say where a change happened. Together they touch every
# filter type in both units and both routings, every LFO shape, tempo sync,
# both follower modes and the track source, MIDI notes and controllers,
# drive, shape, volume and gains, the limiter and odd block sizes.
set -eu

golden() { printf '%s\t%s\n' "$1" "$2"; }

# The filter types' short names in index order, blanks as '-' (a test checks
# them against the plug-in's type table).
type_names="RBJ-LP MoogLP1 MoogLP2 MoogLP3 resoLP stv_LP biquLP biquHP ZoelLP RBJ-BP RBJ-HP MoogBP3 MoogHP3 stv_BP stv_HP"
last_type=$(($(echo "$type_names" | wc -w) - 1))

# One unit alone, unmodulated, its cutoff and resonance at three settings
# (each reached by the quarter-block glide); CUTOFF RESO C1 R1 C2 R2 C3 R3.
sweep() {
  printf 'resume set %s %s set %s %s process 3000 ' "$1" "$3" "$2" "$4"
  printf 'set %s %s set %s %s process 3000 ' "$1" "$5" "$2" "$6"
  printf 'set %s %s set %s %s process 3000' "$1" "$7" "$2" "$8"
}

t=0
for name in $type_names; do
  id=$(printf 'type-%02d-%s' "$t" "$name")
  golden "serial-unit1-$id" "set LFOAmount 0.5 set 'FX On/Off2' 0 set 'Filter Type' $t $(sweep Cutoff Reso 0.3 0.6 0.75 0.2 0.05 0.95)"
  golden "serial-unit2-$id" "set LFOAmount2 0.5 set 'FX On/Off' 0 set 'Filter Type2' $t $(sweep Cutoff2 Reso2 0.35 0.55 0.7 0.25 0.1 0.9)"
  # Both units, unit 1 swept by its LFO: the type's design with an LFO offset.
  golden "parallel-$id" "set 'Routing ser/par' 1 set 'Filter Type' $t set 'Filter Type2' $t \
set Cutoff 0.25 set Reso 0.7 set Speed 0.12 set LFOAmount 0.8 set Cutoff2 0.6 set Reso2 0.4 set LFOAmount2 0.5 \
resume process 3000 set Cutoff 0.5 set Cutoff2 0.15 process 3000"
  t=$((t + 1))
done

golden defaults "resume process 8000"
words="resume"
for t in $(seq 0 "$last_type"); do
  words="$words set 'Filter Type' $t set 'Filter Type2' $((last_type - t)) process 700"
done
golden types-changed-while-running "set Reso 0.5 set Reso2 0.5 set Cutoff 0.4 set Cutoff2 0.6 $words"

# Unit 1 alone, resonant: the modulation cases change it.
unit1="set 'FX On/Off2' 0 set Reso 0.7 set Cutoff 0.4"
unit2="set 'FX On/Off' 0 set Reso2 0.7 set Cutoff2 0.4"

lfo="set Speed 0.12 set LFOAmount 0.85"
golden lfo-triangle "$unit1 $lfo set LFOShape 0 resume process 6000 set Speed 0.2 process 4000"
golden lfo-square "$unit1 $lfo set LFOShape 0.25 resume process 6000 set Speed 0.2 process 4000"
golden lfo-sine "$unit1 $lfo set LFOShape 0.5 resume process 6000 set Speed 0.2 process 4000"
golden lfo-saw "$unit1 $lfo set LFOShape 0.75 resume process 6000 set Speed 0.2 process 4000"
golden lfo-negative-amount "$unit1 set Speed 0.15 set LFOAmount 0.1 set LFOShape 0.5 resume process 8000"
golden lfo2-sine "$unit2 set Speed2 0.1 set LFOAmount2 0.2 set LFOShape2 0.5 resume process 8000"
golden lfo-tempo-sync "$unit1 set LFOAmount 0.85 set LFOShape 0.5 set 'Sync Type' 0.58 tempo 133 resume \
process 5000 tempo 90 process 5000 set 'Sync Type' 0.93 process 4000"
golden lfo2-tempo-sync-no-time-info "$unit2 set LFOAmount2 0.85 set 'Sync Type2' 0.87 tempo 0 resume process 8000"

follower="set EnvFollowAmt 0.9 set EnvFollowAtt 0.2 set EnvFollowRel 0.3"
follower2="set EnvFollow2Amt 0.85 set EnvFollow2Att 0.15 set EnvFollow2Rel 0.4"
# 30000 frames: the test signal turns quiet at 22050, so the followers release.
golden follower1-peak-hold "$unit1 $follower set EnvFollowType 0 resume process 30000"
golden follower1-plain "$unit1 $follower set EnvFollowType 1 resume process 30000"
golden follower1-negative-amount "$unit1 $follower set EnvFollowAmt 0.1 resume process 30000"
golden follower2-peak-hold "$unit2 $follower2 set EnvFollow2Type 0 resume process 30000"
golden follower2-plain "$unit2 $follower2 set EnvFollow2Type 1 resume process 30000"
golden follower2-tracks-unit1 "set Reso 0.7 set Cutoff 0.4 set Gain 0.6 $follower2 set EnvFollow2TrackSrc 1 \
resume process 30000"
golden follower2-tracks-unit1-off-in-parallel "set 'Routing ser/par' 1 set 'FX On/Off' 0 set Cutoff 0.3 \
set Cutoff2 0.5 $follower2 set EnvFollow2TrackSrc 1 resume process 30000"

golden midi-notes "set Reso 0.6 set Reso2 0.6 resume process 2000 midi 0x90 60 100 process 2000 \
midi 0x91 72 100 process 2000 midi 0x90 30 0 midi 0x80 60 0 process 2000"
golden midi-controllers "set Reso 0.6 set Reso2 0.6 resume process 2000 midi 0xB0 1 20 midi 0xB3 74 110 \
process 2000 midi 0xB0 1 0 midi 0xB0 7 10 process 2000"
golden midi-lfo-restart "$unit1 $lfo resume process 3000 midi 0xB0 16 0 process 3000"
golden midi-program-select "set Cutoff 0.2 set Reso 0.8 resume process 3000 midi 0x9E 40 1 process 3000"

golden drive-shape-0 "set Drive 0.3 set Shape 0 resume process 6000"
golden drive-shape-half "set Drive 0.3 set Shape 0.5 resume process 6000"
golden drive-shape-1 "set Drive 0.3 set Shape 1 resume process 6000"
golden drive-parallel "set 'Routing ser/par' 1 set Cutoff 0.3 set Cutoff2 0.6 set Drive 0.6 set Shape 0.2 \
resume process 6000"
golden volume "set Vol 0.7 resume process 3000 set Vol 0.1 process 3000"
golden gains "set Cutoff 0.5 set Reso 0.5 set Gain 0.6 set Gain2 0.3 resume process 6000"
# Past the soft clip's fold and the limiter's table.
golden output-full-gain "set Gain 1 set Gain2 1 set Vol 1 resume process 6000"

golden link-cutoffs "set Link 1 set Cutoff 0.3 resume process 3000 set Cutoff 0.7 process 3000"
golden free-envelope "set FreeEnvOn 1 set Cutoff 0.5 resume process 6000"

# Odd blocks move the glide's step points and split the LFO's runs.
for block in 1 3 7 333 4097; do
  golden "blocks-of-$block" "set Reso 0.6 set Cutoff 0.3 set Speed 0.15 set LFOAmount 0.7 set Cutoff2 0.8 \
resume process 3000 $block set Cutoff 0.8 set Cutoff2 0.2 process 6000 $block"
done
