#!/usr/bin/env bash
# The fuzz runs' checks against stand-in targets that print what libFuzzer prints: one whose
# coverage stays flat, one that adds nothing to its corpus and one that grows. Only the one that
# grows may pass.
set -u
runner="$1"
failures=0
# <target> <coverage at start> <coverage reached> <inputs added> <expected: pass or what is said>
while read -r target started reached added expected; do
    folder=$(mktemp -d)
    mkdir -p "$folder/seeds/$target"
    echo seed > "$folder/seeds/$target/first"
    # Called as libFuzzer is: the corpus folder to add to is the first argument not an option.
    cat > "$folder/$target" <<STANDIN
#!/usr/bin/env bash
for argument in "\$@"; do
    case "\$argument" in -*) ;; *) corpus="\$argument"; break ;; esac
done
for input in \$(seq 1 $added); do echo "input \$input" > "\$corpus/\$input"; done
echo "#2 INITED cov: $started ft: 1 corp: 1/5b exec/s: 0 rss: 30Mb"
echo "#1000 DONE cov: $reached ft: 1 corp: $((added + 1))/5b exec/s: 1000 rss: 30Mb"
STANDIN
    chmod +x "$folder/$target"
    output=$(cd "$folder" && bash "$runner" 1 "./$target" 2>&1)
    status=$?
    rm -rf "$folder"
    if [ "$expected" = pass ]; then
        [ $status -eq 0 ] && continue
    elif [ $status -eq 1 ] && grep -q "^$target $expected" <<<"$output"; then
        continue
    fi
    echo "FAIL: $target: expected $expected, got status $status: $output"
    failures=$((failures + 1))
done <<'CASES'
FlatFuzzer     40  40  3  never grew its coverage
EmptyFuzzer    40  55  0  added nothing to its corpus
GrowingFuzzer  40  55  3  pass
CASES
[ $failures -eq 0 ] && echo "every case as expected"
exit $(( failures > 0 ))
